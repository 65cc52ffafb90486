#include "track/track.h"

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
  Append(std::make_unique<TimeSignatureEvent>(delta, numerator, denominator));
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

}  // namespace vortan
