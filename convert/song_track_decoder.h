#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "output/run_output.h"
#include "track/track.h"

namespace vortan {

// Converts recorded track k (1 to 4), whose stream starts at the song image's
// position: progress line, set-up events from the song header, decoding,
// then the track goes to output.
void ConvertSongTrack(RunState& run, int k, BinaryFile& songImage,
                      RunOutput& output);

}  // namespace vortan
