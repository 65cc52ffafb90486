#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accomp/convert_backing_track.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "io/binary_file.h"
#include "output/daw_midi_writer.h"

namespace vortan {

// What a conversion made of its song besides the results: enough to say
// what they hold without reading the capture or the libraries again.
struct ConvertedSong {
  SongHeader header;
  // Where each recorded track ends, in ticks, in the order of the results.
  std::vector<int32_t> recordedTrackEnds;
  // The song's backing track as played; none without one.
  std::optional<ConvertedBacking> backing;
};

// Turns the decoded song image (open at its first byte) of the song with
// header into the results outputBase + ".MID" and ".SLG": walks the image
// (the recorded tracks), closes it, starts the results with the final track
// count, adds the conductor track (with the accompaniment for a song with a
// backing track) and puts the results in place only when all of it
// succeeded. A failure leaves no file of the run and an earlier result as
// it was. With daw the MIDI file is the one for DAWs, with those marks.
ConvertedSong RunConversion(const RunContext& run, const SongHeader& header,
                            BinaryFile& songImage,
                            const std::string& outputBase,
                            const DawMarks* daw = nullptr);

}  // namespace vortan
