#pragma once

#include <string>

#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

enum class LibraryBuildResult {
  kBuilt,                 // baseName + ".$LB" written
  kCaptureNotFound,       // "SYSCAP File Not Found!" shown, nothing written
  kNotAllPatternCapture,  // "Not All Pattern File!" shown, nothing written
};

// The exit status the programs give for a result: 0 built, 2 capture not
// found, 1 not an all-pattern capture.
constexpr int ExitStatusFor(LibraryBuildResult result) {
  switch (result) {
    case LibraryBuildResult::kBuilt:
      return 0;
    case LibraryBuildResult::kNotAllPatternCapture:
      return 1;
    case LibraryBuildResult::kCaptureNotFound:
      return 2;
  }
  return 1;
}

// The whole run of the pattern library builder: turns the all-pattern
// capture baseName + ".EX" (found whatever the case of its extension) into
// baseName + ".$LB". Messages go to console's standard part, warnings to
// its warning part. A failed file operation throws VortanError carrying the
// error number; the run then leaves an earlier library as it was.
LibraryBuildResult PatternBank(FileSystem& fs, ProgressConsole& console,
                               const std::string& baseName);

}  // namespace vortan
