#include "track/track.h"

#include "track/chord_changes.h"

namespace vortan {

Track::Track(int32_t delta)
    : TrackEvent(delta, 0, EventKind::kTrack),
      head_(new TrackEvent(0, 0, EventKind::kHead)),
      end_(new TrackEvent(0, 0, EventKind::kEnd)) {
  head_->next = end_;
  end_->prev = head_;
}

void DestroyEvent(TrackEvent* event) {
  switch (event->kind) {
    case EventKind::kNote:
    case EventKind::kNoteOn:
      delete static_cast<NoteEvent*>(event);
      break;
    case EventKind::kNoteOff:
      delete static_cast<NoteOffEvent*>(event);
      break;
    case EventKind::kControl:
      delete static_cast<ControlEvent*>(event);
      break;
    case EventKind::kProgram:
      delete static_cast<ProgramEvent*>(event);
      break;
    case EventKind::kPitchBend:
      delete static_cast<PitchBendEvent*>(event);
      break;
    case EventKind::kText:
      delete static_cast<TextEvent*>(event);
      break;
    case EventKind::kTempo:
      delete static_cast<TempoEvent*>(event);
      break;
    case EventKind::kTimeSignature:
      delete static_cast<TimeSignatureEvent*>(event);
      break;
    case EventKind::kChannel:
      delete static_cast<ChannelEvent*>(event);
      break;
    case EventKind::kTrackNumber:
      delete static_cast<TrackNumberEvent*>(event);
      break;
    case EventKind::kTrack:
      delete static_cast<Track*>(event);
      break;
    case EventKind::kHead:
    case EventKind::kEnd:
      delete event;
      break;
  }
}

Track::~Track() {
  // The whole list goes, so no element needs to hand its delta and links on:
  // each is released unlinked.
  TrackEvent* e = head_;
  while (e != end_) {
    TrackEvent* next = e->next;
    e->next = nullptr;
    e->prev = nullptr;
    DestroyEvent(e);
    e = next;
  }
  end_->prev = nullptr;
  DestroyEvent(end_);
}

void Track::AddTrackNumber(int32_t delta, uint8_t number) {
  Append(std::make_unique<TrackNumberEvent>(delta, number));
}

void Track::AddChannel(int32_t delta, uint8_t channel) {
  Append(std::make_unique<ChannelEvent>(delta, channel));
}

void Track::AddText(int32_t delta, const std::string& text) {
  Append(std::make_unique<TextEvent>(delta, text));
}

void Track::AddTempo(int32_t delta, uint8_t beatsPerMinute) {
  Append(std::make_unique<TempoEvent>(delta, beatsPerMinute));
}

void Track::AddTimeSignature(int32_t delta, uint8_t numerator,
                             uint8_t denominator) {
  Append(std::make_unique<TimeSignatureEvent>(delta, numerator, denominator,
                                              255, 255));
}

// The note-off goes before the first later element at or after the note's
// end; only the elements within the note's duration are passed over.
void Track::SplitNote(NoteEvent* note) {
  note->kind = EventKind::kNoteOn;
  TrackEvent* before = note;
  int64_t beforeTime = 0;  // relative to the note
  TrackEvent* at = note->next;
  int64_t atTime = 0;
  while (at != end_) {
    atTime += at->delta;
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
  if (at->delta < 0) at->delta = 0;
}

std::unique_ptr<Track> Track::Copy() const {
  auto copy = std::make_unique<Track>(0);
  for (const TrackEvent* e = head_->next; e != end_; e = e->next) {
    switch (e->kind) {
      case EventKind::kTrack:
        copy->AppendAt(e->delta, static_cast<const Track*>(e)->Copy());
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

void Track::TruncateAt(int32_t length) {
  TrackEvent* e = head_->next;
  int64_t time = 0;
  while (e != end_) {
    time += e->delta;
    if (time >= length) break;
    if (time + e->duration > length) {
      e->duration = static_cast<int32_t>(length - time);
    }
    e = e->next;
  }
  // Destroying hands every delta on, so the end sentinel collects them.
  while (e != end_) {
    TrackEvent* next = e->next;
    DestroyEvent(e);
    e = next;
  }
}

EventPtr Track::Unlink(TrackEvent* event) {
  event->prev->next = event->next;
  event->next->prev = event->prev;
  event->prev = nullptr;
  event->next = nullptr;
  return EventPtr(event);
}

EventPtr Track::Remove(TrackEvent* event) {
  event->next->delta += event->delta;
  return Unlink(event);
}

void Track::Flatten(ProgressConsole& console) {
  TrackEvent* e = head_->next;
  int32_t time = e->delta;
  while (e != end_) {
    TrackEvent* next = e->next;
    // The successor keeps its absolute time whatever is moved in before it.
    int32_t nextTime = time + next->delta;
    if (e->kind == EventKind::kTrack) {
      console.Write(".");
      TrackEvent* from = e->prev;
      int32_t fromTime = time - e->delta;
      EventPtr owned = Remove(e);
      auto* nested = static_cast<Track*>(owned.get());
      int32_t lastTime;
      if (!nested->SpliceBefore(from, fromTime, time, next, nextTime, lastTime))
        MoveInOneByOne(*nested, from, fromTime, time);
    }
    e = next;
    time = nextTime;
  }
}

int32_t Track::AppendContents(int32_t delta, Track& nested) {
  // A play cut before its first element adds nothing: no walk of this list
  // for its times.
  if (nested.head_->next == nested.end_) return 0;
  TrackEvent* from = end_->prev;
  int32_t lastTime;  // from `from` on
  if (nested.SpliceBefore(from, 0, delta, end_, 0, lastTime)) return lastTime;
  // A delta below 0: placed one by one at absolute times.
  int32_t fromTime = TimeOf(from);
  MoveInOneByOne(nested, from, fromTime, fromTime + delta);
  return TimeOf(end_->prev) - fromTime;
}

void Track::MoveInOneByOne(Track& nested, TrackEvent* from, int32_t fromTime,
                           int32_t time) {
  // The nested times do not decrease, so each moved element is placed by
  // scanning on from the one placed before it.
  int32_t innerTime = 0;
  TrackEvent* inner = nested.head_->next;
  while (inner != nested.end_) {
    TrackEvent* innerNext = inner->next;
    innerTime += inner->delta;
    int32_t target = time + innerTime;
    from = InsertAtFrom(from, fromTime, target, nested.Unlink(inner));
    fromTime = target;
    inner = innerNext;
  }
}

int32_t Track::TimeOf(const TrackEvent* element) const {
  int32_t time = 0;
  for (const TrackEvent* e = head_; e != element; e = e->next)
    time += e->next->delta;
  return time;
}

bool Track::SpliceBefore(TrackEvent* from, int32_t fromTime, int32_t time,
                         TrackEvent* next, int32_t nextTime,
                         int32_t& lastTime) {
  TrackEvent* first = head_->next;
  TrackEvent* last = end_->prev;
  if (first == end_ || fromTime > time) return false;
  lastTime = time;
  for (TrackEvent* e = first; e != end_; e = e->next) {
    if (e->delta < 0) return false;
    lastTime += e->delta;
  }
  if (next->kind != EventKind::kEnd && nextTime <= lastTime) return false;
  // The moved elements keep their deltas between them; the first counts
  // from `from`, the successor from the last.
  first->delta += time - fromTime;
  next->delta = next->kind == EventKind::kEnd ? 0 : nextTime - lastTime;
  from->next = first;
  first->prev = from;
  last->next = next;
  next->prev = last;
  head_->next = end_;
  end_->prev = head_;
  return true;
}

void Track::InsertAt(int32_t time, EventPtr event) {
  InsertAtFrom(head_, 0, time, std::move(event));
}

TrackEvent* Track::InsertAtFrom(TrackEvent* from, int32_t fromTime,
                                int32_t time, EventPtr event) {
  if (fromTime > time) {
    from = head_;
    fromTime = 0;
  }
  // Find the first element later than time (or the end sentinel); `before`
  // is the element in front of it.
  TrackEvent* before;
  int32_t beforeTime;
  TrackEvent* at = from;
  int32_t atTime = fromTime;
  do {
    before = at;
    beforeTime = atTime;
    at = at->next;
    if (at == end_) break;
    atTime = beforeTime + at->delta;
  } while (atTime <= time);

  TrackEvent* e = event.release();
  e->delta = time - beforeTime;
  at->delta = at == end_ ? 0 : atTime - time;
  e->prev = before;
  e->next = at;
  before->next = e;
  at->prev = e;
  return e;
}

void Track::InsertNoteAt(int32_t time, int32_t duration, uint8_t note,
                         uint8_t sourceNote, uint8_t velocity) {
  InsertAt(time, std::make_unique<NoteEvent>(0, duration, note, sourceNote,
                                             velocity));
}

void Track::InsertControlAt(int32_t time, uint8_t controller, uint8_t value) {
  InsertAt(time, std::make_unique<ControlEvent>(0, controller, value));
}

void Track::InsertProgramAt(int32_t time, uint8_t program) {
  InsertAt(time, std::make_unique<ProgramEvent>(0, program));
}

void Track::InsertPitchBendAt(int32_t time, uint16_t value) {
  InsertAt(time, std::make_unique<PitchBendEvent>(0, value));
}

void Track::MapChordNotes(int32_t chordTime, uint8_t mappingKind, uint8_t root,
                          uint8_t chordType, uint8_t onBass) {
  MapChordChanges(*this, {{chordTime, root, chordType, onBass}}, mappingKind);
}

}  // namespace vortan
