#pragma once

#include "accomp/run_state.h"
#include "io/binary_file.h"
#include "output/daw_midi_writer.h"

namespace vortan {

// Turns the decoded song image (open at its first byte) into the results
// outputBase + ".MID" and ".SLG": walks the image (the recorded tracks),
// drops it, starts the results with the final track count, adds the
// conductor track (with the accompaniment for a song with a backing track)
// and puts the results in place only when all of it succeeded. A failure
// leaves no file of the run and an earlier result as it was. With daw the
// MIDI file is the one for DAWs, with those marks.
void RunConversion(RunState& run, BinaryFile& songImage,
                   const DawMarks* daw = nullptr);

}  // namespace vortan
