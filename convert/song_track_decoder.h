#pragma once

#include <cstdint>

#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "io/binary_file.h"
#include "output/run_output.h"
#include "track/track.h"

namespace vortan {

// Converts recorded track k (1 to 4), whose stream starts at the song image's
// position: progress line, set-up events from the song header, decoding,
// then the track goes to output. Returns the tick where the track ends (its
// last event, a note with its duration).
int32_t ConvertSongTrack(const RunContext& run, const SongHeader& header, int k,
                         BinaryFile& songImage, RunOutput& output);

}  // namespace vortan
