/*
 * Edits the linked event list one event at a time. An event stores only its delta to the one
 * before, so the code keeps running sums to know absolute times, and linking an event in means
 * reducing its successor's delta. The insert helpers meet in InsertAt, which Flatten uses too,
 * while SplitNote sets the links itself.
 */
#include "tests/support/reference_track.h"

#include "track/chord_changes.h"

namespace vortan::test {

std::unique_ptr<Track> Copy(const Track& track) {
  auto copy = std::make_unique<Track>(0);
  for (const TrackEvent* e = track.head()->next; e != track.end();
       e = e->next) {
    switch (e->kind) {
      case EventKind::kTrack:
        copy->AppendAt(e->delta, Copy(*static_cast<const Track*>(e)));
        break;
      case EventKind::kNote: {
        auto* n = static_cast<const NoteEvent*>(e);
        copy->AddNote(n->delta, n->duration, n->note, n->sourceNote,
                      n->velocity);
        break;
      }
      case EventKind::kControl: {
        auto* c = static_cast<const ControlEvent*>(e);
        copy->AddControl(c->delta, c->controller, c->value);
        break;
      }
      case EventKind::kProgram:
        copy->AddProgram(e->delta,
                         static_cast<const ProgramEvent*>(e)->program);
        break;
      case EventKind::kPitchBend:
        copy->AddPitchBend(e->delta,
                           static_cast<const PitchBendEvent*>(e)->value);
        break;
      default:
        break;
    }
  }
  return copy;
}

// Each call searches from the head at time 0. The place depends on time alone: the helpers below
// pass events with delta 0, Flatten passes events that still have the delta of their nested track.
void InsertAt(Track& track, int32_t time, EventPtr event) {
  track.InsertAtFrom(track.head(), 0, time, std::move(event));
}

void InsertNoteAt(Track& track, int32_t time, int32_t duration, uint8_t note,
                  uint8_t sourceNote, uint8_t velocity) {
  InsertAt(
      track, time,
      std::make_unique<NoteEvent>(0, duration, note, sourceNote, velocity));
}

void InsertControlAt(Track& track, int32_t time, uint8_t controller,
                     uint8_t value) {
  InsertAt(track, time, std::make_unique<ControlEvent>(0, controller, value));
}

void InsertProgramAt(Track& track, int32_t time, uint8_t program) {
  InsertAt(track, time, std::make_unique<ProgramEvent>(0, program));
}

void InsertPitchBendAt(Track& track, int32_t time, uint16_t value) {
  InsertAt(track, time, std::make_unique<PitchBendEvent>(0, value));
}

void Flatten(Track& track, ProgressConsole& console) {
  TrackEvent* e = track.head()->next;
  int32_t time = e->delta;
  while (e != track.end()) {
    TrackEvent* next = e->next;
    // The successor keeps its absolute time whatever is moved in before it.
    int32_t nextTime = time + next->delta;
    // Example: a nested track at 100 holds events at inner times 20 and 80, and the successor is
    // at 150. They land at 120 and 180, one on each side of the successor, whose delta becomes 30.
    if (e->kind == EventKind::kTrack) {
      console.Write(".");
      EventPtr owned = track.Remove(e);
      auto& nested = static_cast<Track&>(*owned);
      int32_t innerTime = 0;
      while (nested.head()->next != nested.end()) {
        TrackEvent* inner = nested.head()->next;
        // Read before the event is unlinked. The sum relies on Unlink leaving the deltas of the
        // remaining events alone.
        innerTime += inner->delta;
        InsertAt(track, time + innerTime, nested.Unlink(inner));
      }
    }
    e = next;
    time = nextTime;
  }
}

// The note-off goes before the first later element at or after the note's
// end.
void SplitNote(Track& track, NoteEvent* note) {
  note->kind = EventKind::kNoteOn;
  TrackEvent* before = note;
  int64_t beforeTime = 0;  // relative to the note
  TrackEvent* at = note->next;
  int64_t atTime = 0;
  while (at != track.end()) {
    atTime += at->delta;
    // Stopping at an equal time is what puts the note-off ahead of the elements at the note's end.
    // With duration 100 and following elements at 30, 80 and 120, the note-off follows the one at
    // 80 with delta 20, and the last one's delta drops from 40 to 20.
    if (atTime >= note->duration) break;
    before = at;
    beforeTime = atTime;
    at = at->next;
  }
  auto* noteOff = new NoteOffEvent(
      static_cast<int32_t>(note->duration - beforeTime), note->note);
  noteOff->prev = before;
  noteOff->next = at;
  before->next = noteOff;
  at->prev = noteOff;
  at->delta -= noteOff->delta;
  // Negative when the note sounds past the end of the track; the end sentinel then moves to the
  // note-off's time.
  if (at->delta < 0) at->delta = 0;
}

void TruncateAt(Track& track, int32_t length) {
  TrackEvent* e = track.head()->next;
  int64_t time = 0;
  while (e != track.end()) {
    time += e->delta;
    if (time >= length) break;
    // With length 100, a note at 80 lasting 50 is cut to 20.
    if (time + e->duration > length) {
      e->duration = static_cast<int32_t>(length - time);
    }
    e = e->next;
  }
  // Destroying hands every delta on, so the end sentinel collects them.
  while (e != track.end()) {
    TrackEvent* next = e->next;
    DestroyEvent(e);
    e = next;
  }
}

void MapChordNotes(Track& track, int32_t chordTime, MappingKind kind,
                   const Chord& chord) {
  MapChordChanges(track, {{chordTime, chord}}, kind);
}

}  // namespace vortan::test
