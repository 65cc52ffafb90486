#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/progress_console.h"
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

  // Turns a note with duration into a note-on and a note-off linked at the
  // note's end, before every element at that time.
  void SplitNote(NoteEvent* note);

  // A new track with copies of the notes, control changes, program changes,
  // pitch bends and (recursively) nested tracks, with the same deltas.
  std::unique_ptr<Track> Copy() const;
  // Shortens notes that sound past length and destroys every element at
  // length or later. length is 1 or more.
  void TruncateAt(int32_t length);

  // Take a linked event out of the list and give it back to the caller.
  // Unlink keeps every delta; Remove adds the event's delta to its successor.
  EventPtr Unlink(TrackEvent* event);
  EventPtr Remove(TrackEvent* event);

  // Moves the contents of every nested track into this list at their
  // absolute times and destroys the emptied nested tracks, writing one "."
  // to the console for each.
  void Flatten(ProgressConsole& console);

  // Moves the contents of nested behind the last element, as Flatten moves
  // in a nested track linked last with this delta (0 or more): the same as
  // AppendAt(delta, nested) and then Flatten, as long as what is appended
  // later comes after the last of nested's elements. Returns the time from
  // the element that was last before to the one that is last now.
  int32_t AppendContents(int32_t delta, Track& nested);

  // Links the event at absolute time (0 or more), after every element whose
  // time is less than or equal to it.
  void InsertAt(int32_t time, EventPtr event);
  void InsertNoteAt(int32_t time, int32_t duration, uint8_t note,
                    uint8_t sourceNote, uint8_t velocity);
  void InsertControlAt(int32_t time, uint8_t controller, uint8_t value);
  void InsertProgramAt(int32_t time, uint8_t program);
  void InsertPitchBendAt(int32_t time, uint16_t value);
  // InsertAt that scans forward from `from`, an element of this list whose
  // absolute time is fromTime, instead of from the head: the same place as
  // long as fromTime <= time (otherwise the scan starts at the head).
  // Returns the linked event.
  TrackEvent* InsertAtFrom(TrackEvent* from, int32_t fromTime, int32_t time,
                           EventPtr event);

  // Moves every note that sounds after chordTime onto the chord, splitting a
  // note that sounds across chordTime. mappingKind: 0 drums (nothing
  // changes), 1 chord parts, 2 bass part.
  void MapChordNotes(int32_t chordTime, uint8_t mappingKind, uint8_t root,
                     uint8_t chordType, uint8_t onBass);

 private:
  // Links the elements of nested one by one, each as InsertAt of its time in
  // nested plus time would, scanning on from `from` (an element of this list
  // at fromTime).
  void MoveInOneByOne(Track& nested, TrackEvent* from, int32_t fromTime,
                      int32_t time);
  // The absolute time of an element of this list (0 for the head).
  int32_t TimeOf(const TrackEvent* element) const;

  // What Flatten does with this nested track when it moves as a whole: its
  // elements, in order from time (the track's own time in the outer list)
  // on, linked between from (at fromTime) and next (at nextTime), as
  // InsertAt of each would place them. Done only where that is the same as
  // placing them one by one: the times do not decrease and next comes after
  // the last of them (or is the end sentinel); false otherwise, and nothing
  // changed. lastTime is set to the time of the last moved element.
  bool SpliceBefore(TrackEvent* from, int32_t fromTime, int32_t time,
                    TrackEvent* next, int32_t nextTime, int32_t& lastTime);

  TrackEvent* head_;
  TrackEvent* end_;
};

}  // namespace vortan
