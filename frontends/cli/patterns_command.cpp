/*
 * Resolves the library argument to a file, turns away a folder or a capture given in its place,
 * and reports the library as text or JSON. AddPatternsCommand only declares the options and
 * returns a closure; RunPatterns does the work after parsing, and its 0 or 1 is the command's
 * status.
 */
#include <memory>
#include <string>

#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/folder_options.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/json/info_json.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

struct PatternsOptions {
  std::string file;  // a pattern library, with or without ".$LB"
  bool json = false;
};

int RunPatterns(const PatternsOptions& options, CliConsole& console,
                FileSystem& fs) {
  std::string file = fs.SpelledOnDisk(FindLibrary(fs, options.file));
  if (IsFolder(file)) {
    console.Error(file + ": a folder, not a pattern library");
    return 1;
  }
  // Like the folder test, this comes before the inspection, so that the user reads what was given
  // rather than why it cannot be read as a library.
  if (std::optional<std::string> capture = CaptureGivenForLibrary(fs, file)) {
    console.Error(*capture);
    return 1;
  }
  try {
    LibraryInfo info = InspectLibrary(fs, file);
    console.Report(options.json ? LibraryInfoJson(info)
                                : LibraryInfoText(info));
    return 0;
  } catch (const VortanError& error) {
    console.Error(file + ": " + error.what());
    return 1;
  }
}

}  // namespace

Command AddPatternsCommand(CLI::App& app) {
  // Shared, because the parser writes into it and the closure reads it after this function has
  // returned.
  auto options = std::make_shared<PatternsOptions>();
  CLI::App* command = app.add_subcommand(
      "patterns",
      "List the patterns of a pattern library: number, name, time "
      "signature, bars, length and the events of each part (chord 1, chord "
      "2, bass, drums)");
  command
      ->add_option("LIBRARY", options->file,
                   "Pattern library, with or without its extension .$LB")
      ->required()
      ->type_name("");
  command->add_flag("--json", options->json,
                    "Print one JSON document (see vort-info.schema.json)");
  return {command, [options](CliConsole& console) {
            return RunPatterns(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
