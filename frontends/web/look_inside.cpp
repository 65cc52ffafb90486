/*
 * Inspects a capture or a pattern library through the real file system and returns the findings as
 * JSON text. A standard exception raised on the way becomes an empty string instead of reaching
 * the caller.
 */
#include "frontends/web/look_inside.h"

#include <exception>

#include "inspect/capture_info.h"
#include "inspect/json/info_json.h"

namespace vortan::web {

std::string CaptureInfo(const std::string& captureFile,
                        const std::string& libraryDirectory) {
  try {
    return CaptureInfoJson(
        InspectCapture(RealFileSystem(), captureFile, libraryDirectory));
  } catch (const std::exception&) {
    return "";
  }
}

std::string LibraryInfo(const std::string& libraryFile) {
  try {
    return LibraryInfoJson(InspectLibrary(RealFileSystem(), libraryFile));
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace vortan::web
