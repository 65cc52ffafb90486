#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/binary_file.h"
#include "track/track.h"

namespace vortan {

// Variable-length quantity of a value taken modulo 2^28: 1 to 4 bytes.
std::vector<uint8_t> EncodeVarLen(uint32_t value);

// The 14-byte MThd chunk: format 1, the track count, 96 ticks per quarter;
// appended to out or written at the file's position.
void AppendMidiHeader(uint16_t trackCount, std::string& out);
void WriteMidiHeader(BinaryFile& file, uint16_t trackCount);

// Appends the track as one MTrk chunk to out. Every note becomes a note-on
// and a note-off, the note-off where Track::SplitNote would link it: before
// the first later element at or after the note's end. The track is left as
// it is. Nested tracks are skipped: flatten first.
void AppendMidiChunk(const Track& track, int32_t startTime, std::string& out);

// The same chunk written at the file's position.
void WriteMidi(const Track& track, int32_t startTime, BinaryFile& file);

}  // namespace vortan
