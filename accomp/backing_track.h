#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "accomp/backing_sections.h"
#include "accomp/measure_record.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"

namespace vortan {

constexpr int kMaxDecodedMeasures = 999;
constexpr int kMaxRepeatStarts = 20;

// The repeat marks standing on one decoded measure.
struct RepeatMark {
  int16_t startMeasure = -1;   // a repeat ends here: the start it pairs with
  int16_t tablePosition = -1;  // 0 = a repeat starts here, position pending
  int16_t repeatCount = 0;     // the count of the repeat end mark
};

// The measures of the backing track in the order the song holds them,
// before repeats are unrolled.
struct BackingTrack {
  // Records made so far; positions 1 to count are the song's measures. An
  // Ending section can lower count and a later one raise it again, so
  // records beyond count are kept.
  std::vector<MeasureRecord> records;
  int count = 0;
  bool endMarkSeen = false;
  std::array<RepeatMark, kMaxDecodedMeasures>
      repeatMarks;  // measure i at [i-1]

  MeasureRecord& Measure(int position) { return records[position - 1]; }
  const MeasureRecord& Measure(int position) const {
    return records[position - 1];
  }
  RepeatMark& Repeat(int measure) { return repeatMarks[measure - 1]; }
  const RepeatMark& Repeat(int measure) const {
    return repeatMarks[measure - 1];
  }
};

// Decodes the structure, chord and tempo streams of the backing sections
// with the time signatures from the song header and the library; each
// stream is closed once read. A stream that ends inside an event throws
// IoError 100. Limits that cut the song (999 measures, 20 repeat starts,
// events beyond the last measure or beat 8) each give one warning.
BackingTrack DecodeBackingTrack(const RunContext& run, const SongHeader& header,
                                BackingSections sections,
                                PatternLibrary& library);

// The section kind of measure 1: User when the song header's user-section
// flag is set, else its start section.
SectionKind StartSection(const SongHeader& header);

}  // namespace vortan
