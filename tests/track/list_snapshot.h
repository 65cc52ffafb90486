/*
 * Copies a track's elements into plain values that tests can compare and print. Elements walks the
 * list, checks its links on the way and fills one Element per event, while Note, Off, Program and
 * Control build the expected values by hand. Fields that a kind does not use keep their defaults
 * on both sides, so one memberwise comparison serves all kinds. RecordingConsole stands in for the
 * progress output, so that a test can read what was written.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/progress_console.h"
#include "track/track.h"

namespace vortan::test {

// What a test compares of one list element.
struct Element {
  EventKind kind;
  int32_t delta;
  int32_t duration = 0;
  int note = -1;        // note events and note-offs
  int sourceNote = -1;  // note events
  int value = -1;       // velocity of notes, the payload byte of others

  bool operator==(const Element&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Element& e) {
  return os << "{kind 0x" << std::hex << static_cast<int>(e.kind) << std::dec
            << " delta " << e.delta << " duration " << e.duration << " note "
            << e.note << " source " << e.sourceNote << " value " << e.value
            << "}";
}

// The default source 255 is what the tests give a note that no chord has mapped yet.
inline Element Note(int32_t delta, int32_t duration, int note,
                    int sourceNote = 255, int velocity = 100) {
  return {EventKind::kNote, delta, duration, note, sourceNote, velocity};
}
inline Element Off(int32_t delta, int note) {
  return {EventKind::kNoteOff, delta, 0, note};
}
inline Element Program(int32_t delta, int program) {
  return {EventKind::kProgram, delta, 0, -1, -1, program};
}
// The controller number is not part of a snapshot, so a wrong one goes unnoticed here.
inline Element Control(int32_t delta, int value) {
  return {EventKind::kControl, delta, 0, -1, -1, value};
}

// The elements between the sentinels; also checks that every back link
// matches and that the sentinels keep their null outer links.
inline std::vector<Element> Elements(const Track& track) {
  std::vector<Element> out;
  EXPECT_EQ(track.head()->prev, nullptr);
  EXPECT_EQ(track.end()->next, nullptr);
  const TrackEvent* before = track.head();
  // The loop reaches the end sentinel itself, so that its back link is checked too, and leaves
  // before adding it to the result.
  for (const TrackEvent* e = track.head()->next; e != nullptr; e = e->next) {
    EXPECT_EQ(e->prev, before);
    before = e;
    if (e == track.end()) break;
    Element element{e->kind, e->delta, e->duration};
    switch (e->kind) {
      case EventKind::kNote:
      // Note-ons are read as NoteEvent as well: SplitNote leaves the duration, source and velocity
      // in the event it turns into a note-on.
      case EventKind::kNoteOn: {
        auto* n = static_cast<const NoteEvent*>(e);
        element.note = n->note;
        element.sourceNote = n->sourceNote;
        element.value = n->velocity;
        break;
      }
      case EventKind::kNoteOff:
        element.note = static_cast<const NoteOffEvent*>(e)->note;
        break;
      case EventKind::kProgram:
        element.value = static_cast<const ProgramEvent*>(e)->program;
        break;
      case EventKind::kControl:
        element.value = static_cast<const ControlEvent*>(e)->value;
        break;
      // Pitch bends, texts and nested tracks show only kind, delta and duration; their contents
      // need a check of their own.
      default:
        break;
    }
    out.push_back(element);
  }
  // Fails when the links run into null before the end sentinel.
  EXPECT_EQ(before, track.end());
  return out;
}

class RecordingConsole : public ProgressConsole {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void Warn(std::string_view line) override { warnings_ += line; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string warnings_;
};

}  // namespace vortan::test
