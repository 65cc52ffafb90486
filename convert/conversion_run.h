#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"

namespace vortan {

// Turns the decoded song image (open at its first byte) into base + ".MID"
// and ".SLG": walks the image into the temporaries ".$MD" and ".$SQ", deletes
// the image, writes the headers and the conductor track (with the
// accompaniment for a song with a backing track), copies the temporaries
// behind them and deletes them.
void RunConversion(RunState& run, BinaryFile& songImage);

}  // namespace vortan
