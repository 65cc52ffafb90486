#pragma once

#include <cstdint>
#include <vector>

#include "io/binary_file.h"
#include "track/track.h"

namespace vortan {

// Variable-length quantity of a value taken modulo 2^28: 1 to 4 bytes.
std::vector<uint8_t> EncodeVarLen(uint32_t value);

// The 14-byte MThd chunk: format 1, the track count, 96 ticks per quarter.
void WriteMidiHeader(BinaryFile& file, uint16_t trackCount);

// Appends the track as one MTrk chunk at the file's position. Splits every
// note into note-on and note-off as it goes, so WriteText must come first.
// Nested tracks are skipped: flatten first.
void WriteMidi(Track& track, int32_t startTime, BinaryFile& file);

}  // namespace vortan
