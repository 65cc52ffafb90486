#pragma once

#include <array>

#include "accomp/backing_sections.h"
#include "accomp/measure_table.h"
#include "accomp/run_context.h"
#include "capture/section_kind.h"
#include "capture/song_header.h"
#include "output/run_output.h"

namespace vortan {

// What the backing-track stage made besides the tracks: the measure table
// the accompaniment was played from and which libraries it found.
struct ConvertedBacking {
  MeasureTable table;
  std::array<bool, kSectionKindCount> librariesFound{};  // by section index
};

// The backing-track stage of a run: opens the pattern libraries, builds the
// measure table from the backing sections of the song with header, hands
// output the conductor track, then tracks 6 to 9, and closes the libraries.
ConvertedBacking ConvertBackingTrack(const RunContext& run,
                                     const SongHeader& header,
                                     BackingSections sections,
                                     RunOutput& output);

}  // namespace vortan
