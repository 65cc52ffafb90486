#include <memory>
#include <string>
#include <vector>

#include "accomp/pattern_library.h"
#include "capture/capture_header.h"
#include "convert/convert_capture.h"
#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/make_folder.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/song_summary.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

struct ConvertOptions {
  std::vector<std::string> files;  // song captures, with or without ".EX"
  std::string outputDirectory;     // "" = beside each capture
  std::string libraryDirectory;    // "" = search beside the capture
};

std::string Summary(const std::string& capture, const std::string& result,
                    const SongInfo& song) {
  return capture + " -> " + result + ".MID, " + result +
         ".SLG: " + std::to_string(MidiTrackCount(song)) + " tracks, " +
         std::to_string(MeasureCount(song)) + " measures, " +
         FormatDuration(DurationSeconds(song));
}

// Says which libraries the song plays that were not found, what that does
// to the result and how to build them.
void WarnMissingLibraries(const std::string& capture,
                          const std::string& libraryDirectory,
                          const SongInfo& song, CliConsole& console) {
  std::string folder = libraryDirectory.empty() ? "./" : libraryDirectory;
  std::string names;
  for (uint8_t section : MissingLibraries(song)) {
    std::string name = SectionName(section);
    std::string line = capture;
    line += ": warning: ";
    line += name;
    line += ".$LB not found in ";
    line += folder;
    line += ": the accompaniment of measure(s) ";
    line += MeasureRanges(MeasuresPlaying(song, section));
    line += " is silent";
    console.Warn(line);
    names += " " + name + ".EX";
  }
  if (!names.empty())
    console.Warn(capture +
                 ": build the libraries from all-pattern captures with: "
                 "vort library" +
                 names);
}

// Converts one capture; false when it could not be done.
bool ConvertOne(const std::string& file, const ConvertOptions& options,
                CliConsole& console, FileSystem& fs) {
  std::string base = CaptureBaseName(file);
  std::optional<std::string> capture = FindCapture(fs, base);
  if (!capture) {
    console.Error(file + ": no song capture " + base + ".EX");
    return false;
  }
  ConversionRequest request;
  request.baseName = base;
  request.libraryDirectory =
      LibraryDirectory(fs, base, options.libraryDirectory);
  request.outputBase = ResultBase(base, options.outputDirectory);
  try {
    std::optional<CaptureKind> kind = KindOfCapture(fs, *capture);
    if (kind != CaptureKind::kSong) {
      console.Error(*capture + ": not a song capture" +
                    (kind == CaptureKind::kAllPatterns
                         ? " (an all-pattern capture becomes a library "
                           "with: vort library " +
                               file + ")"
                         : std::string()));
      return false;
    }
    if (!options.outputDirectory.empty()) MakeFolder(options.outputDirectory);
    if (ConvertCapture(request, console, fs) != ConversionResult::kConverted) {
      console.Error(*capture + ": not a song capture");
      return false;
    }
    SongInfo song = InspectCapture(fs, *capture, request.libraryDirectory).song;
    console.Result(Summary(*capture, request.outputBase, song));
    WarnMissingLibraries(*capture, request.libraryDirectory, song, console);
    return true;
  } catch (const VortanError& error) {
    console.Error(*capture + ": " + error.what());
    return false;
  }
}

int RunConvert(const ConvertOptions& options, CliConsole& console,
               FileSystem& fs) {
  bool allDone = true;
  for (const std::string& file : options.files)
    allDone = ConvertOne(file, options, console, fs) && allDone;
  return allDone ? 0 : 1;
}

}  // namespace

Command AddConvertCommand(CLI::App& app) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* command = app.add_subcommand(
      "convert",
      "Convert song captures into FILE.MID and FILE.SLG, and print a summary "
      "line per file");
  command
      ->add_option("FILE", options->files,
                   "Song capture, with or without its extension (song, "
                   "song.EX, song.ex)")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->outputDirectory,
                   "Write the results into DIR (made when missing) "
                   "instead of beside each capture")
      ->type_name("DIR");
  command
      ->add_option("-l,--libraries", options->libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR");
  AddVerbosityFlags(*command);
  command->footer(
      "Libraries are looked for in -l DIR, else in the capture's folder when "
      "it holds any of them, else in the current folder. A song that plays a "
      "missing library converts with that accompaniment silent; vort says "
      "which.");
  return {command, [options](CliConsole& console) {
            return RunConvert(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
