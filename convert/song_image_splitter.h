#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "accomp/backing_sections.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "io/binary_file.h"
#include "output/run_output.h"

namespace vortan {

// What the walk of the song image finds besides the recorded tracks.
struct SongImageParts {
  // The tracks of the results so far: the conductor track and every
  // recorded track.
  uint32_t trackCount = 1;
  // Where each recorded track ends, in ticks, in the order of the results.
  std::vector<int32_t> recordedTrackEnds;
  // The sections of the latest backing header, when its structure stream
  // (section 1) is present: the song has a backing track.
  std::optional<BackingSections> backing;
};

// Walks the song image from its position to its end. Every recorded-track
// section (0xF0, id with id mod 5 < 4) is converted on the spot and handed
// to output; a backing header (id mod 5 = 4) decides the backing sections,
// which are cut out into files base + ".$S1" to ".$S3". A song image that
// ends inside a section is a read failure (100).
SongImageParts SplitSongImage(const RunContext& run, const SongHeader& header,
                              BinaryFile& songImage, RunOutput& output);

}  // namespace vortan
