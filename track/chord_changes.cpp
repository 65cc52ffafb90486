#include "track/chord_changes.h"

#include <memory>

#include "track/chord_mapping.h"

namespace vortan {
namespace {

// An element of a track's list with its absolute time.
struct Position {
  TrackEvent* event;
  int32_t time;
};

// Applies one chord change to the elements after `from`, stopping before the
// first element later than *until (no stop when until is null). Every note
// that ends after the change is mapped from its source note, or split at the
// change when it starts before it; the remainder is linked at the change and
// mapped when the walk reaches it. Returns the last element before the
// change's time: the next change has nothing to do before it.
Position ApplyChordChange(Track& track, Position from,
                          const ChordChange& change, const int32_t* until,
                          MappingKind kind) {
  Position lastBefore = from;
  Position lastRemainder{nullptr, change.time};
  int32_t t = from.time;
  for (TrackEvent* e = from.event->next; e != track.end(); e = e->next) {
    t += e->delta;
    if (until != nullptr && t > *until) break;
    if (t < change.time) lastBefore = {e, t};
    if (e->kind != EventKind::kNote) continue;
    auto* note = static_cast<NoteEvent*>(e);
    int64_t noteEnd = int64_t{t} + note->duration;
    if (noteEnd <= change.time) continue;
    if (note->sourceNote == kNoSourceNote) note->sourceNote = note->note;
    if (t < change.time) {
      auto remainder = std::make_unique<NoteEvent>(
          0, static_cast<int32_t>(noteEnd - change.time), note->note,
          note->sourceNote, note->velocity);
      // Remainders of one change all land at its time, each after the last.
      Position hint =
          lastRemainder.event != nullptr ? lastRemainder : Position{e, t};
      lastRemainder.event = track.InsertAtFrom(
          hint.event, hint.time, change.time, std::move(remainder));
      note->duration = change.time - t;
    } else {
      note->note = MapNoteToChord(note->sourceNote, kind, change.chord);
    }
  }
  return lastBefore;
}

}  // namespace

// Each change needs only the elements from the previous change's time on
// (everything earlier ends before it once the previous change has split what
// crossed that time) up to and including the next change's time: every later
// note is touched again by the next change, except a note of duration 0
// exactly at that time, which the next change leaves alone.
void MapChordChanges(Track& track, const std::vector<ChordChange>& changes,
                     MappingKind kind) {
  if (kind != MappingKind::kChordPart && kind != MappingKind::kBassPart) return;
  Position from{track.head(), 0};
  for (size_t k = 0; k < changes.size(); ++k) {
    bool bounded =
        k + 1 < changes.size() && changes[k + 1].time > changes[k].time;
    from = ApplyChordChange(track, from, changes[k],
                            bounded ? &changes[k + 1].time : nullptr, kind);
    if (!bounded) from = {track.head(), 0};
  }
}

}  // namespace vortan
