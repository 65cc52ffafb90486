/*
 * Flattens the chord slots of consecutive measures into one list of timed changes, skipping slots
 * without a chord.
 */
#include "accomp/play_chords.h"

#include <algorithm>

namespace vortan {

std::vector<ChordChange> PlayChordCalls(const MeasureTable& table, int first,
                                        int n, int32_t measureLength) {
  std::vector<ChordChange> calls;
  for (int q = 0; q < n; ++q) {
    const MeasureRecord& measure = table.Measure(first + q);
    // A 9/4 measure counts 18 eighths; without the cap at 16, Chord(17) would give nullptr to
    // dereference below.
    int slots = std::min<int>(measure.eighthCount, kSlotCount);
    for (int c = 1; c <= slots; ++c) {
      const ChordSlot& slot = *measure.Chord(c);
      if (slot.chord.root == PitchClass::kNone) continue;
      calls.push_back(
          ChordChange{q * measureLength + kTicksPerSlot * (c - 1), slot.chord});
    }
  }
  return calls;
}

}  // namespace vortan
