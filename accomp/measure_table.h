#pragma once

#include <vector>

#include "accomp/backing_track.h"
#include "accomp/measure_record.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"

namespace vortan {

constexpr int kMaxTableMeasures = 9999;

// The backing track in playing order, repeats unrolled, with everything
// the conductor track and the renderer need worked out.
struct MeasureTable {
  std::vector<MeasureRecord> measures;  // position i at [i - 1]

  int count() const { return static_cast<int>(measures.size()); }
  MeasureRecord& Measure(int position) { return measures[position - 1]; }
  const MeasureRecord& Measure(int position) const {
    return measures[position - 1];
  }
};

// Decodes the backing track from its sections, unrolls its repeats and
// resolves the table.
MeasureTable InitMeasureTable(const RunContext& run, const SongHeader& header,
                              BackingSections sections,
                              PatternLibrary& library);

// Copies the decoded measures into a table in playing order. At a repeat
// end with count n the block from the repeat start up to the measure
// before the end mark is played n more times, then comes the measure with
// the end mark. The table is cut at 9999 measures (one warning).
MeasureTable ExpandRepeats(const BackingTrack& backing, const RunContext& run);

// The resolution pass: pattern, section and bar index of every measure,
// section transitions, the chord at the start of every pass, anticipated
// chords and the tempo of every beat at which the tempo changes.
void Resolve(MeasureTable& table, PatternLibrary& library);

}  // namespace vortan
