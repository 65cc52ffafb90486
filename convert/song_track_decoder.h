#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "io/text_file.h"
#include "track/track.h"

namespace vortan {

// Converts recorded track k (1 to 4), whose stream starts at the song image's
// position: progress line, set-up events from the song header, decoding,
// then the text form into text and the MTrk chunk into binary.
void ConvertSongTrack(RunState& run, int k, BinaryFile& songImage,
                      TextFile& text, BinaryFile& binary);

}  // namespace vortan
