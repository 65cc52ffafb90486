#pragma once

#include "accomp/run_state.h"
#include "output/run_output.h"

namespace vortan {

// The backing-track stage of a run: opens the pattern libraries, builds the
// measure table from the backing sections, hands output the conductor
// track, then tracks 6 to 9.
void ConvertBackingTrack(RunState& run, RunOutput& output);

}  // namespace vortan
