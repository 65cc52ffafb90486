#include <string>

#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/json/info_json.h"
#include "io/find_ignoring_case.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// The library file: as given, or with ".$LB" added.
std::string LibraryFile(FileSystem& fs, const std::string& file) {
  if (IsReadable(fs, file)) return file;
  std::string withExtension = FindIgnoringCase(fs, file + ".$LB", 4);
  return IsReadable(fs, withExtension) ? withExtension : file;
}

}  // namespace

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
    for (const std::string& warning : info.song.warnings) console.Warn(warning);
    console.Report(options.json ? CaptureInfoJson(info)
                                : CaptureInfoText(info));
    return 0;
  } catch (const VortanError& error) {
    console.Error(*capture + ": " + error.what());
    return 1;
  }
}

int RunPatterns(const PatternsOptions& options, CliConsole& console,
                FileSystem& fs) {
  std::string file = LibraryFile(fs, options.file);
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

}  // namespace vortan
