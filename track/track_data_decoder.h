#pragma once

#include <cstdint>

#include "io/binary_file.h"
#include "track/track.h"

namespace vortan {

// Moves the file to position and decodes the sequencer's native event stream
// from there up to and including its end byte 0xF2, appending the events to
// track. A stream that ends before 0xF2 is a read failure (100).
void DecodeTrackData(BinaryFile& file, int64_t position, Track& track);

}  // namespace vortan
