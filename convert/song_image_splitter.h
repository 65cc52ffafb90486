#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "output/run_output.h"

namespace vortan {

// Walks the song image from its position to its end. Every recorded-track
// section (0xF0, id with id mod 5 < 4) is converted on the spot and handed
// to output; a backing header (id mod 5 = 4) sets the backing flags and,
// when backing section 1 is present, cuts the present sections out into
// the run's scratch files base + ".$S1" to ".$S3", left open in
// run.backingSections. A song image that ends inside a section is a read
// failure (100).
void SplitSongImage(RunState& run, BinaryFile& songImage, RunOutput& output);

}  // namespace vortan
