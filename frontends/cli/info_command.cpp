#include <memory>
#include <string>

#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/json/info_json.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

struct InfoOptions {
  std::string file;  // a song capture or an all-pattern capture
  std::string libraryDirectory;
  bool json = false;
  MidiForm midi;  // the conversion the figures describe
};

int RunInfo(const InfoOptions& options, CliConsole& console, FileSystem& fs) {
  std::string base = CaptureBaseName(options.file);
  std::optional<std::string> capture = FindCapture(fs, base);
  if (!capture) {
    console.Error(options.file + ": no capture " + base + ".EX");
    return 1;
  }
  try {
    CaptureInfo info = InspectCapture(
        fs, *capture, LibraryDirectory(fs, base, options.libraryDirectory));
    info.song.midi = options.midi;
    for (const std::string& warning : info.song.warnings) console.Warn(warning);
    console.Report(options.json ? CaptureInfoJson(info)
                                : CaptureInfoText(info));
    return 0;
  } catch (const VortanError& error) {
    console.Error(*capture + ": " + error.what());
    return 1;
  }
}

}  // namespace

Command AddInfoCommand(CLI::App& app) {
  auto options = std::make_shared<InfoOptions>();
  CLI::App* command = app.add_subcommand(
      "info",
      "Show what a capture holds: song name, tempo, recorded tracks, "
      "libraries and the chord chart; or the patterns of an all-pattern "
      "capture");
  command
      ->add_option("FILE", options->file,
                   "Song capture or all-pattern capture, with or without its "
                   "extension")
      ->required()
      ->type_name("");
  command
      ->add_option("-l,--libraries", options->libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR");
  command->add_flag("--json", options->json,
                    "Print one JSON document (see vort-info.schema.json)");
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
