/*
 * Defines the vort library subcommand, which builds a .$LB pattern library from each all-pattern
 * capture named. The run first looks for clashes among the results, then handles the captures one
 * by one: find it, make the output folder, check its header, build, commit, and look inside the
 * result to count its patterns. A VortanError ends the work on its own capture only. A library
 * whose name is not a section's is still built, with a warning.
 */
#include <memory>
#include <string>
#include <vector>

#include "accomp/pattern_library.h"
#include "capture/capture_header.h"
#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/folder_options.h"
#include "frontends/cli/output_folder.h"
#include "frontends/cli/result_clashes.h"
#include "inspect/capture_info.h"
#include "io/binary_file.h"
#include "io/path.h"
#include "io/staged_file.h"
#include "io/vortan_error.h"
#include "library_builder/build_pattern_library.h"

namespace vortan {
namespace {

constexpr int kUsageError = 2;

struct LibraryOptions {
  std::vector<std::string> files;  // all-pattern captures
  std::string outputDirectory;     // "" = beside each capture
};

// Compares exactly, letter case included.
bool IsSectionName(const std::string& name) {
  for (std::string_view section : kSectionNames)
    if (name == section) return true;
  return false;
}

void BuildOne(const std::string& capturePath, const std::string& resultBase,
              CliConsole& console, FileSystem& fs) {
  BinaryFile capture = BinaryFile::OpenForReading(fs, capturePath);
  // A capture of another kind is turned away before any building starts. LibraryOne puts the
  // capture's path in front of this message.
  if (!CheckCaptureHeader(capture, CaptureKind::kAllPatterns)) {
    capture.Close();
    throw VortanError(kGeneralFailure,
                      "not an all-pattern capture (a song capture is "
                      "converted with: vort convert " +
                          capturePath + ")");
  }
  // The library is committed only once the build has returned and the capture is closed; an
  // exception before that leaves Commit uncalled.
  StagedFile library = BuildPatternLibrary(fs, capture, resultBase, console);
  capture.Close();
  library.Commit();
}

// "N patterns" (", M damaged"), or "" when the look inside the built
// library fails: that does not undo the build.
std::string PatternCount(FileSystem& fs, const std::string& library) {
  try {
    LibraryInfo info = InspectLibrary(fs, library);
    size_t damaged = 0;
    // The break leaves only the loop over parts, so a pattern counts once however many of its
    // parts are damaged. Twelve patterns, one with three damaged parts and one with a single one,
    // give ": 12 patterns, 2 damaged" and the hint.
    for (const PatternInfo& pattern : info.patterns)
      for (bool part : pattern.damagedParts)
        if (part) {
          ++damaged;
          break;
        }
    std::string count =
        ": " + std::to_string(info.patterns.size()) + " patterns";
    if (damaged > 0)
      count += ", " + std::to_string(damaged) +
               " damaged (vort patterns shows which)";
    return count;
  } catch (const VortanError&) {
    return "";
  }
}

// Returns false after saying why, and lets no VortanError out, so the caller can go on to the next
// capture.
bool LibraryOne(const std::string& file, OutputFolder& output,
                CliConsole& console, FileSystem& fs) {
  std::optional<FoundCapture> found = FindCapture(fs, file);
  if (!found) {
    console.Error(file + ": " +
                  NoCaptureMessage(fs, file, "all-pattern capture"));
    return false;
  }
  const std::string& base = found->base;
  const std::string& capture = found->path;
  std::string resultBase = ResultBase(base, output.path());
  std::string result = resultBase + ".$LB";
  try {
    // Asked for only after a capture was found, so names that match nothing do not cause the
    // folder to be made. It is inside the try so that a VortanError from it is reported against
    // this capture.
    output.Make();
    BuildOne(capture, resultBase, console, fs);
    // The count reads the finished library back from its place, so it has to come after BuildOne
    // has committed it.
    console.Result(capture + " -> " + result + PatternCount(fs, result));
    // Only a warning: the library stays and the capture still counts as done.
    if (!IsSectionName(FileNameOf(resultBase)))
      console.Warn(result +
                   ": warning: the converters read only libraries named "
                   "after a section: Intro, Normal, Vari, Fill1, Fill2, "
                   "Ending, User ($LB)");
    return true;
  } catch (const VortanError& error) {
    console.Error(capture + ": " + error.what());
    return false;
  }
}

int RunLibrary(const LibraryOptions& options, CliConsole& console,
               FileSystem& fs) {
  OutputFolder output(options.outputDirectory);
  // Checked over all the files before the first build, so a clash ends the run with nothing built,
  // rather than after some of the libraries are in place.
  if (std::optional<std::string> clash =
          ResultClash(fs, options.files, output.path(), ".$LB")) {
    console.Error(*clash);
    return kUsageError;
  }
  return TryEvery(options.files, [&](const std::string& file) {
    return LibraryOne(file, output, console, fs);
  });
}

}  // namespace

Command AddLibraryCommand(CLI::App& app) {
  // Shared with the action below, because parsing fills the fields and the action reads them, both
  // after this function is done.
  auto options = std::make_shared<LibraryOptions>();
  CLI::App* command = app.add_subcommand(
      "library",
      "Build a pattern library NAME.$LB from each all-pattern capture "
      "NAME.EX");
  command
      ->add_option("FILE", options->files,
                   "All-pattern capture, with or without its extension")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->outputDirectory,
                   "Write the libraries into DIR (made when "
                   "missing) instead of beside each capture")
      ->type_name("DIR")
      ->check(FolderOrNewPath());
  AddVerbosityFlags(*command);
  command->footer(
      "The converters read the libraries Intro.$LB, Normal.$LB, Vari.$LB, "
      "Fill1.$LB, Fill2.$LB, Ending.$LB and User.$LB: name each capture "
      "after its section.");
  return {command, [options](CliConsole& console) {
            return RunLibrary(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
