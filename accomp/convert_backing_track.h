#pragma once

#include "accomp/backing_sections.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "output/run_output.h"

namespace vortan {

// The backing-track stage of a run: opens the pattern libraries, builds the
// measure table from the backing sections of the song with header, hands
// output the conductor track, then tracks 6 to 9.
void ConvertBackingTrack(const RunContext& run, const SongHeader& header,
                         BackingSections sections, RunOutput& output);

}  // namespace vortan
