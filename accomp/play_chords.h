#pragma once

#include <cstdint>
#include <vector>

#include "accomp/measure_table.h"
#include "track/chord_changes.h"

namespace vortan {

// The chord changes of one pattern play over table measures first to
// first + n - 1, each measure measureLength ticks long: slot c of the
// measure at index q sounds at q x measureLength + 48 x (c - 1). The
// result is in the order of the mapping calls: where a measure holds more
// eighth notes than measureLength has room for, its late slots reach into
// the next measure and the times go back, which MapChordChanges handles
// like the calls one after another.
std::vector<ChordChange> PlayChordCalls(const MeasureTable& table, int first,
                                        int n, int32_t measureLength);

}  // namespace vortan
