#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "io/text_file.h"

namespace vortan {

// The backing-track stage of a run: opens the pattern libraries, builds the
// measure table from the backing sections, writes the conductor track into
// the two results and appends tracks 6 to 9 to the two temporaries.
void ConvertBackingTrack(RunState& run, TextFile& textResult,
                         TextFile& trackText, BinaryFile& midiResult,
                         BinaryFile& trackData);

}  // namespace vortan
