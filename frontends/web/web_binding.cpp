// The functions the page calls. Files live in the module's in-memory file
// system: the page writes the dropped files there; a run's report says how
// it ended and hands over the files it made.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string_view>

#include "accomp/pattern_library.h"
#include "frontends/web/look_inside.h"
#include "frontends/web/page_results.h"
#include "frontends/web/run_report.h"
#include "track/chord.h"

namespace {

using emscripten::val;
using vortan::web::ProgressSink;

// Calls onProgress(text) for each progress piece when it is a function.
ProgressSink ProgressCallback(val onProgress) {
  if (onProgress.typeOf().as<std::string>() != "function") return {};
  return [onProgress](std::string_view text) { onProgress(std::string(text)); };
}

val ConvertSong(std::string baseName, std::string libraryDirectory,
                std::string outputBase, val onProgress) {
  return vortan::web::PageReport(
      vortan::web::ConvertSong({.baseName = std::move(baseName),
                                .libraryDirectory = std::move(libraryDirectory),
                                .outputBase = std::move(outputBase)},
                               ProgressCallback(onProgress)));
}

val BuildLibrary(std::string baseName, val onProgress) {
  return vortan::web::PageReport(
      vortan::web::BuildLibrary(baseName, ProgressCallback(onProgress)));
}

std::string CaptureKind(std::string path) {
  return vortan::web::CaptureKindName(
      vortan::KindOfCapture(vortan::RealFileSystem(), path));
}

template <size_t N>
val StringArray(const std::array<std::string_view, N>& names) {
  val array = val::array();
  for (std::string_view name : names)
    array.call<void>("push", std::string(name));
  return array;
}

// The sections in order of their kind, each the name of its library file.
val AllSectionNames() { return StringArray(vortan::kSectionNames); }

// The pitch class names from C (0) to B (11).
val AllPitchNames() { return StringArray(vortan::kPitchClassNames); }

}  // namespace

EMSCRIPTEN_BINDINGS(vortan) {
  emscripten::function("convertSong", &ConvertSong);
  emscripten::function("buildLibrary", &BuildLibrary);
  emscripten::function("captureKind", &CaptureKind);
  emscripten::function("sectionNames", &AllSectionNames);
  emscripten::function("pitchNames", &AllPitchNames);
  emscripten::function("captureInfo", &vortan::web::CaptureInfo);
  emscripten::function("libraryInfo", &vortan::web::LibraryInfo);
}
