#pragma once

#include <string>

#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

enum class ConversionResult {
  kConverted,        // BASE.MID and BASE.SLG written
  kCaptureNotFound,  // "SYSCAP File Not Found!" shown, nothing written
  kNotSongCapture,   // warning shown, nothing written
};

// Converts the capture baseName + ".EX" into baseName + ".MID" and ".SLG".
// Progress lines go to console. Pattern libraries are looked for in
// libraryDirectory ("" = the current directory). A failed file operation
// or another fatal condition throws VortanError carrying the error number;
// files already written stay on disk.
ConversionResult ConvertCapture(const std::string& baseName,
                                ProgressConsole& console,
                                FileSystem& fs = RealFileSystem(),
                                const std::string& libraryDirectory = "");

}  // namespace vortan
