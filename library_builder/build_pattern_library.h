#pragma once

#include <string>

#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/progress_console.h"
#include "io/staged_file.h"

namespace vortan {

// Builds the library baseName + ".$LB" from the data blocks of an
// all-pattern capture whose header was checked (read from its first block
// tag on, whatever its position): the pattern
// records from offset 600 on, then the index at offset 0. Returns it staged,
// for the caller to commit when the whole run has succeeded; until then an
// earlier library is unchanged. Warnings go to console. A failed file
// operation throws IoError, and nothing of the new library is left.
StagedFile BuildPatternLibrary(FileSystem& fs, BinaryFile& capture,
                               const std::string& baseName,
                               ProgressConsole& console);

}  // namespace vortan
