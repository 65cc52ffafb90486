#pragma once

#include <cstdint>
#include <string>

#include "output/byte_sink.h"
#include "track/track.h"

namespace vortan {

// Appends the 14-byte MThd chunk to out: format 1, the track count, 96 ticks
// per quarter.
void AppendMidiHeader(uint16_t trackCount, ByteSink& out);
void AppendMidiHeader(uint16_t trackCount, std::string& out);

// Appends the track as one MTrk chunk to out. Every note becomes a note-on
// and a note-off, the note-off before the first later element at or after
// the note's end. Times are variable-length quantities of the deltas taken
// modulo 2^28. The track is left as it is; nested tracks are skipped.
void AppendMidiChunk(const Track& track, int32_t startTime, ByteSink& out);
void AppendMidiChunk(const Track& track, int32_t startTime, std::string& out);

}  // namespace vortan
