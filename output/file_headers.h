#pragma once

#include <cstdint>

#include "io/binary_file.h"
#include "io/text_file.h"

namespace vortan {

// The SLG header lines into the text result, then the MThd chunk with the
// final track count into the MIDI result.
void WriteFileHeaders(TextFile& text, BinaryFile& binary, uint16_t trackCount);

}  // namespace vortan
