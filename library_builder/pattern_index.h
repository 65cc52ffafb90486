#pragma once

#include "capture/pattern_library_format.h"
#include "io/binary_file.h"

namespace vortan {

// Writes the 600 bytes of the index at the file's position.
void WritePatternIndex(BinaryFile& library, const PatternIndex& index);

}  // namespace vortan
