#pragma once

#include <string>

#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

// Exit statuses of the pattern library builder besides the error numbers
// of failed file operations.
constexpr int kBuilt = 0;
constexpr int kNotAllPatternCapture = 1;
constexpr int kCaptureNotFound = 2;

// The whole run of the pattern library builder: turns the all-pattern
// capture baseName + ".EX" (found whatever the case of its extension) into
// baseName + ".$LB". Messages go to console's standard part, warnings and
// the numbered error report to its warning part. Returns the exit status.
int PatternBank(FileSystem& fs, ProgressConsole& console,
                const std::string& baseName);

}  // namespace vortan
