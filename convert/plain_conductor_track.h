#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "io/text_file.h"

namespace vortan {

// Writes the conductor track (track 1) of a song without backing track into
// the two results: the song name, 4/4 and the song's tempo, all at time 0.
// A tempo of 0 beats per minute has no tempo event.
void WritePlainConductorTrack(const RunState& run, TextFile& textResult,
                              BinaryFile& midiResult);

}  // namespace vortan
