#include "accomp/play_chords.h"

#include <algorithm>
#include <numeric>

namespace vortan {

std::vector<ChordChange> PlayChordCalls(const MeasureTable& table, int first,
                                        int n, int32_t measureLength) {
  std::vector<ChordChange> calls;
  for (int q = 0; q < n; ++q) {
    const MeasureRecord& measure = table.Measure(first + q);
    int slots = std::min<int>(measure.eighthCount, kSlotCount);
    for (int c = 1; c <= slots; ++c) {
      const ChordSlot& slot = *measure.Chord(c);
      if (slot.root == kNone) continue;
      calls.push_back(ChordChange{q * measureLength + kTicksPerSlot * (c - 1),
                                  slot.root, slot.chordType, slot.bass});
    }
  }
  return calls;
}

std::vector<ChordChange> ChordChangesInEffect(
    const std::vector<ChordChange>& calls) {
  auto increasing = [](const ChordChange& a, const ChordChange& b) {
    return a.time < b.time;
  };
  if (std::adjacent_find(calls.begin(), calls.end(),
                         [](const ChordChange& a, const ChordChange& b) {
                           return a.time >= b.time;
                         }) == calls.end())
    return calls;

  // Call indexes sorted by time, equal times in call order.
  std::vector<size_t> order(calls.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return increasing(calls[a], calls[b]);
  });
  std::vector<ChordChange> changes;
  size_t latest = 0;  // latest call among those at or before the time
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || order[k] > latest) latest = order[k];
    if (k + 1 < order.size() && calls[order[k + 1]].time == calls[order[k]].time)
      continue;
    ChordChange change = calls[latest];
    change.time = calls[order[k]].time;
    changes.push_back(change);
  }
  return changes;
}

}  // namespace vortan
