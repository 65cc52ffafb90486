/*
 * Defines the vort info subcommand, which prints a report on each capture named. CLI11 fills a
 * shared options object while it parses, and the returned action then goes through the files in
 * order. Each file is found, inspected and turned into text or JSON on its own, so one that fails
 * is reported and passed over while the rest still get their reports. The exit status is 0 only
 * when every file gave one.
 */
#include <memory>
#include <string>
#include <vector>

#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/folder_options.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/json/info_json.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

struct InfoOptions {
  std::vector<std::string> files;  // song captures or all-pattern captures
  std::string libraryDirectory;
  bool json = false;
  MidiForm midi;  // the conversion the figures describe
};

// The report on one capture, text or JSON; nullopt when it could not be
// made, with the reason said.
std::optional<std::string> InfoOne(const std::string& file,
                                   const InfoOptions& options,
                                   CliConsole& console, FileSystem& fs) {
  std::optional<FoundCapture> capture = FindCapture(fs, file);
  if (!capture) {
    console.Error(file + ": " + NoCaptureMessage(fs, file, "capture"));
    return std::nullopt;
  }
  try {
    CaptureInfo info = InspectCapture(
        fs, capture->path,
        LibraryDirectory(fs, capture->base, options.libraryDirectory));
    // InspectCapture is not given the MIDI form, so it is filled in here, before either kind of
    // report is made from info.
    info.song.midi = options.midi;
    for (const std::string& warning : info.song.warnings) console.Warn(warning);
    return options.json ? CaptureInfoJson(info) : CaptureInfoText(info);
  } catch (const VortanError& error) {
    console.Error(capture->path + ": " + error.what());
    return std::nullopt;
  }
}

// Says the reports as they come: text ones a blank line apart, JSON ones
// as one array when several files were named.
int RunInfo(const InfoOptions& options, CliConsole& console, FileSystem& fs) {
  // Depends on the files named, not on those that succeed: two files of which one fails still give
  // an array, with one element.
  const bool array = options.json && options.files.size() > 1;
  size_t done = 0;
  for (const std::string& file : options.files) {
    std::optional<std::string> report = InfoOne(file, options, console, fs);
    if (!report) continue;
    if (array) {
      // The comma or closing bracket that comes next has to follow the document directly, and the
      // closing text brings its own line break.
      if (report->ends_with('\n')) report->pop_back();
      // done counts reports made, so the opening bracket goes to the first file that succeeds,
      // even after failures. With A and C good and B failing, the output is "[", A, a comma, C and
      // "]", and the status is 1.
      report->insert(0, done == 0 ? "[\n" : ",\n");
    } else if (done > 0) {
      report->insert(0, "\n");
    }
    console.Report(*report);
    ++done;
  }
  // When no report was made the opening bracket was never printed, so the whole empty array is
  // said here.
  if (array) console.Report(done == 0 ? "[]\n" : "\n]\n");
  return done == options.files.size() ? 0 : 1;
}

}  // namespace

Command AddInfoCommand(CLI::App& app) {
  // CLI11 writes into these fields after this function has returned; the action's copy of the
  // pointer keeps them alive until it runs.
  auto options = std::make_shared<InfoOptions>();
  CLI::App* command = app.add_subcommand(
      "info",
      "Show what captures hold: song name, tempo, recorded tracks, "
      "libraries and the chord chart; or the patterns of an all-pattern "
      "capture");
  command
      ->add_option("FILE", options->files,
                   "Song capture or all-pattern capture, with or without its "
                   "extension")
      ->required()
      ->type_name("");
  command
      ->add_option("-l,--libraries", options->libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR")
      ->check(ExistingFolder());
  command->add_flag("--json", options->json,
                    "Print one JSON document (see vort-info.schema.json); "
                    "for several files, an array of them");
  AddMidiFormOptions(*command, options->midi);
  command->footer(
      "The chord chart has one line per measure in play order, repeats "
      "unrolled: measure, section and pattern where a pattern starts (| "
      "where one goes on), time signature, chords by beat (beat:chord, 1.5 "
      "is the second eighth of beat 1) and tempos.");
  return {command, [options](CliConsole& console) {
            return RunInfo(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
