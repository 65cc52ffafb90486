#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "track/event_memory.h"

namespace vortan {

// Event kinds. For channel messages the low byte is the MIDI status nibble;
// for meta events the high byte is the meta type and the low byte the fixed
// data length. kNote is the note-with-duration form that exists only in
// memory; the MIDI writer splits it into kNoteOn and kNoteOff.
enum class EventKind : uint16_t {
  kEnd = 0x2F00,
  kHead = 0x2F01,
  kChannel = 0x2F02,
  kTrackNumber = 0x2F03,
  kNoteOff = 0x80,
  kNote = 0x8F,
  kNoteOn = 0x90,
  kControl = 0xB0,
  kProgram = 0xC0,
  kPitchBend = 0xE0,
  kText = 0x100,
  kTempo = 0x5103,
  kTimeSignature = 0x5804,
  kTrack = 0xFF00,
};

struct TrackEvent;

// Destroys an event of any kind as the type its kind names. Destroying a
// linked event unlinks it and adds its delta to its successor, so every later
// event keeps its absolute time.
void DestroyEvent(TrackEvent* event);

// Owns an event of any kind; the owners of the event types convert to it.
struct EventDeleter {
  EventDeleter() = default;
  template <typename T>
  EventDeleter(std::default_delete<T>) {}
  void operator()(TrackEvent* event) const { DestroyEvent(event); }
};
using EventPtr = std::unique_ptr<TrackEvent, EventDeleter>;

// One timed element of a track's doubly linked list. delta is the distance
// in ticks (96 per quarter note) from the previous element. Events carry no
// table of virtual functions: the kind tells the type, and an event is
// destroyed through DestroyEvent (or as its own type), never as a plain
// TrackEvent unless it is one (the sentinels).
struct TrackEvent {
  TrackEvent(int32_t delta, int32_t duration, EventKind kind)
      : delta(delta), duration(duration), kind(kind) {}
  TrackEvent(const TrackEvent&) = delete;
  TrackEvent& operator=(const TrackEvent&) = delete;

  // Events of every kind come from the event memory (see event_memory.h).
  static void* operator new(size_t size) { return AllocateEventMemory(size); }
  static void operator delete(void* memory, size_t size) {
    FreeEventMemory(memory, size);
  }

  int32_t delta;
  int32_t duration;  // notes only
  TrackEvent* next = nullptr;
  TrackEvent* prev = nullptr;
  // Last, so that the payload of the event types fills the space behind it
  // and a note takes 32 bytes.
  EventKind kind;

 protected:
  // Only through DestroyEvent or the event types, which know the size.
  ~TrackEvent() {
    if (next != nullptr) {
      next->prev = prev;
      next->delta += delta;
    }
    if (prev != nullptr) prev->next = next;
  }
  friend void DestroyEvent(TrackEvent* event);
};

struct TrackNumberEvent final : TrackEvent {
  TrackNumberEvent(int32_t delta, uint8_t number)
      : TrackEvent(delta, 0, EventKind::kTrackNumber), number(number) {}
  uint8_t number;
};

// Channel of the channel messages that follow, 1-based.
struct ChannelEvent final : TrackEvent {
  ChannelEvent(int32_t delta, uint8_t channel)
      : TrackEvent(delta, 0, EventKind::kChannel), channel(channel) {}
  uint8_t channel;
};

struct NoteOffEvent final : TrackEvent {
  NoteOffEvent(int32_t delta, uint8_t note)
      : TrackEvent(delta, 0, EventKind::kNoteOff), note(note) {}
  uint8_t note;
};

// The source note of a note that chord mapping has not touched yet.
constexpr uint8_t kNoSourceNote = 255;

// A note with its duration (kind kNote), or after splitting a note-on
// (kind kNoteOn). sourceNote is the note number before chord mapping first
// touched it, kNoSourceNote while unset.
struct NoteEvent final : TrackEvent {
  // The three bytes in the order of the fields' meaning: the note sounding,
  // the note it came from, how hard.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
  NoteEvent(int32_t delta, int32_t duration, uint8_t note, uint8_t sourceNote,
            uint8_t velocity)
      : TrackEvent(delta, duration, EventKind::kNote),
        note(note),
        velocity(velocity),
        sourceNote(sourceNote) {}
  uint8_t note;
  uint8_t velocity;
  uint8_t sourceNote;
};

struct ControlEvent final : TrackEvent {
  ControlEvent(int32_t delta, uint8_t controller, uint8_t value)
      : TrackEvent(delta, 0, EventKind::kControl),
        controller(controller),
        value(value) {}
  uint8_t controller;
  uint8_t value;
};

struct ProgramEvent final : TrackEvent {
  ProgramEvent(int32_t delta, uint8_t program)
      : TrackEvent(delta, 0, EventKind::kProgram), program(program) {}
  uint8_t program;
};

// Low byte: first MIDI data byte; high byte: second. 0x4000 is the centre.
struct PitchBendEvent final : TrackEvent {
  PitchBendEvent(int32_t delta, uint16_t value)
      : TrackEvent(delta, 0, EventKind::kPitchBend), value(value) {}
  uint16_t value;
};

// Text meta event; the text is cut to 255 characters.
struct TextEvent final : TrackEvent {
  TextEvent(int32_t delta, std::string text);
  std::string text;
};

// Set-tempo meta event: 60000000 / beatsPerMinute, rounded to the nearest
// integer. Callers never make one for 0 beats per minute.
struct TempoEvent final : TrackEvent {
  TempoEvent(int32_t delta, uint8_t beatsPerMinute);
  int32_t microsecondsPerQuarter;
};

// Time-signature meta event. denominatorPower is the number of halvings of
// the denominator while it is greater than 1; a metronome click every 24
// clocks and 8 thirty-second notes per quarter note.
struct TimeSignatureEvent final : TrackEvent {
  TimeSignatureEvent(int32_t delta, uint8_t numerator, uint8_t denominator);
  uint8_t numerator;
  uint8_t denominatorPower;
  uint8_t clocksPerClick;
  uint8_t thirtySecondsPerQuarter;
};

}  // namespace vortan
