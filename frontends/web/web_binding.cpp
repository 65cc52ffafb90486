// The functions the page calls. Files live in the module's in-memory file
// system: the page writes the dropped files there and reads the results
// back.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "frontends/web/look_inside.h"
#include "frontends/web/run_report.h"

namespace {

using emscripten::val;
using vortan::web::ProgressSink;
using vortan::web::RunReport;

// Calls onProgress(text) for each progress piece when it is a function.
ProgressSink ProgressCallback(val onProgress) {
  if (onProgress.typeOf().as<std::string>() != "function") return {};
  return [onProgress](std::string_view text) { onProgress(std::string(text)); };
}

RunReport ConvertSong(std::string baseName, std::string libraryDirectory,
                      std::string outputBase, val onProgress) {
  return vortan::web::ConvertSong(
      {.baseName = std::move(baseName),
       .libraryDirectory = std::move(libraryDirectory),
       .outputBase = std::move(outputBase)},
      ProgressCallback(onProgress));
}

RunReport BuildLibrary(std::string baseName, val onProgress) {
  return vortan::web::BuildLibrary(baseName, ProgressCallback(onProgress));
}

}  // namespace

EMSCRIPTEN_BINDINGS(vortan) {
  emscripten::value_object<RunReport>("RunReport")
      .field("status", &RunReport::status)
      .field("progress", &RunReport::progress)
      .field("warnings", &RunReport::warnings);
  emscripten::function("convertSong", &ConvertSong);
  emscripten::function("buildLibrary", &BuildLibrary);
  emscripten::function("captureInfo", &vortan::web::CaptureInfo);
  emscripten::function("libraryInfo", &vortan::web::LibraryInfo);
}
