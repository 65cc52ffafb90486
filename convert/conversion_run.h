#pragma once

#include <string>

#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "io/binary_file.h"
#include "output/daw_midi_writer.h"

namespace vortan {

// Turns the decoded song image (open at its first byte) of the song with
// header into the results outputBase + ".MID" and ".SLG": walks the image
// (the recorded tracks), closes it, starts the results with the final track
// count, adds the conductor track (with the accompaniment for a song with a
// backing track) and puts the results in place only when all of it
// succeeded. A failure leaves no file of the run and an earlier result as
// it was. With daw the MIDI file is the one for DAWs, with those marks.
void RunConversion(const RunContext& run, const SongHeader& header,
                   BinaryFile& songImage, const std::string& outputBase,
                   const DawMarks* daw = nullptr);

}  // namespace vortan
