#pragma once

#include <cstdint>

#include "convert/run_state.h"
#include "io/binary_file.h"
#include "io/text_file.h"
#include "track/track.h"

namespace vortan {

// Moves the file to position and decodes the sequencer's native event stream
// from there up to and including its end byte 0xF2, appending the events to
// track. A stream that ends before 0xF2 is a read failure (100).
void DecodeTrackData(BinaryFile& file, int64_t position, Track& track);

// Converts recorded track k (1 to 4), whose stream starts at the song image's
// position: progress line, set-up events from the song header, decoding,
// then the text form into text and the MTrk chunk into binary.
void ConvertSongTrack(RunState& run, int k, BinaryFile& songImage,
                      TextFile& text, BinaryFile& binary);

}  // namespace vortan
