#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "track/track_event.h"

namespace vortan {

// One output track in memory: a doubly linked list of events between a head
// and an end sentinel, in non-decreasing absolute time. A Track is itself an
// event (kind kTrack), so it can be nested in another track's list; it owns
// every event of its list, nested tracks included.
class Track : public TrackEvent {
 public:
  explicit Track(int32_t delta = 0);
  ~Track();  // Done: destroys every element, then the sentinels

  TrackEvent* head() const { return head_; }
  TrackEvent* end() const { return end_; }

  // Links the event directly before the end sentinel; its delta is kept.
  void Append(EventPtr event) {
    TrackEvent* e = event.release();
    e->prev = end_->prev;
    e->next = end_;
    end_->prev->next = e;
    end_->prev = e;
  }
  void AppendAt(int32_t delta, EventPtr event) {
    event->delta = delta;
    Append(std::move(event));
  }

  void AddTrackNumber(int32_t delta, uint8_t number);
  void AddChannel(int32_t delta, uint8_t channel);
  void AddText(int32_t delta, const std::string& text);
  void AddTempo(int32_t delta, uint8_t beatsPerMinute);
  void AddTimeSignature(int32_t delta, uint8_t numerator, uint8_t denominator);
  void AddNote(int32_t delta, int32_t duration, uint8_t note,
               uint8_t sourceNote, uint8_t velocity) {
    Append(std::make_unique<NoteEvent>(delta, duration, note, sourceNote,
                                       velocity));
  }
  void AddControl(int32_t delta, uint8_t controller, uint8_t value) {
    Append(std::make_unique<ControlEvent>(delta, controller, value));
  }
  void AddProgram(int32_t delta, uint8_t program) {
    Append(std::make_unique<ProgramEvent>(delta, program));
  }
  void AddPitchBend(int32_t delta, uint16_t value) {
    Append(std::make_unique<PitchBendEvent>(delta, value));
  }

  // Hands each element of the list in order to visit(const TrackEvent&)
  // and destroys it right after, while it is still in the cache: a track
  // that is written out is freed in the same walk, and left empty. When
  // visit throws, the elements not yet visited stay in the list.
  template <typename Visit>
  void Drain(Visit visit) {
    TrackEvent* e = head_->next;
    while (e != end_) {
      visit(static_cast<const TrackEvent&>(*e));
      TrackEvent* next = e->next;
      head_->next = next;
      next->prev = head_;
      e->next = nullptr;
      e->prev = nullptr;
      // Notes, most of any track, are destroyed here without a call.
      if (e->kind == EventKind::kNote || e->kind == EventKind::kNoteOn) {
        delete static_cast<NoteEvent*>(e);
      } else {
        DestroyEvent(e);
      }
      e = next;
    }
  }

  // Take a linked event out of the list and give it back to the caller.
  // Unlink keeps every delta; Remove adds the event's delta to its successor.
  EventPtr Unlink(TrackEvent* event);
  EventPtr Remove(TrackEvent* event);

  // Moves the contents of nested behind the last element: each element at
  // delta from the last element plus its time in nested, after every element
  // whose time is less than or equal to that. Returns the time from the
  // element that was last before to the one that is last now.
  int32_t AppendContents(int32_t delta, Track& nested);

  // Links the event at absolute time (0 or more), after every element whose
  // time is less than or equal to it, scanning forward from `from`, an
  // element of this list whose absolute time is fromTime: the same place as
  // a scan from the head as long as fromTime <= time (otherwise the scan
  // starts at the head). Returns the linked event.
  TrackEvent* InsertAtFrom(TrackEvent* from, int32_t fromTime, int32_t time,
                           EventPtr event);

 private:
  // Links the elements of nested one by one, each at its time in nested plus
  // time, scanning on from `from` (an element of this list at fromTime).
  void MoveInOneByOne(Track& nested, TrackEvent* from, int32_t fromTime,
                      int32_t time);
  // The absolute time of an element of this list (0 for the head).
  int32_t TimeOf(const TrackEvent* element) const;

  // This track's elements moved as a whole into another list: in order from
  // time on, linked between from (at fromTime) and next (at nextTime), where
  // linking each at its absolute time would place them. Done only where that
  // is the same as placing them one by one: the times do not decrease and next
  // comes after the last of them (or is the end sentinel); false otherwise, and
  // nothing changed. lastTime is set to the time of the last moved element.
  bool SpliceBefore(TrackEvent* from, int32_t fromTime, int32_t time,
                    TrackEvent* next, int32_t nextTime, int32_t& lastTime);

  TrackEvent* head_;
  TrackEvent* end_;
};

}  // namespace vortan
