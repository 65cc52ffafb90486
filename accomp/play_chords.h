#pragma once

#include <cstdint>
#include <vector>

#include "accomp/measure_table.h"
#include "track/chord_changes.h"

namespace vortan {

// The chord changes of one pattern play over table measures first to
// first + n - 1, each measure measureLength ticks long: slot c of the
// measure at index q sounds at q x measureLength + 48 x (c - 1). The
// result is in call order: where a measure holds more eighth notes than
// measureLength has room for, its late slots reach into the next measure
// and the times go back.
std::vector<ChordChange> PlayChordCalls(const MeasureTable& table, int first,
                                        int n, int32_t measureLength);

// Chord changes applied one after another with Track::MapChordNotes, times
// in any order, as the equivalent list with strictly increasing times for
// MapChordChanges: a note takes the chord of the last call at or before
// its start, so each distinct time gets the latest-called chord among the
// calls up to that time.
std::vector<ChordChange> ChordChangesInEffect(
    const std::vector<ChordChange>& calls);

}  // namespace vortan
