#pragma once

#include <string>

#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

// Creates baseName + ".$LB" (truncating an old one) and fills it from the
// data blocks of an all-pattern capture that stands at its first block tag:
// the pattern records from offset 600 on, then the index at offset 0.
// Warnings go to console. A failed file operation throws IoError; the
// library is then left without its index.
void BuildPatternLibrary(FileSystem& fs, BinaryFile& capture,
                         const std::string& baseName, ProgressConsole& console);

}  // namespace vortan
