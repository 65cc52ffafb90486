#pragma once

#include <string>

#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

// The patbank program on fs: builds baseName + ".$LB" from the all-pattern
// capture baseName + ".EX", reports a failure as one warning line on
// console ("Error 101: cannot write NAME.$LB") and returns the exit status:
// 0 built, 1 not an all-pattern capture or another fatal condition, 2
// capture not found, otherwise the number of the failed file operation.
int RunPatbank(FileSystem& fs, ProgressConsole& console,
               const std::string& baseName);

}  // namespace vortan
