#pragma once

#include <array>
#include <cstdint>

#include "capture/section_kind.h"
#include "track/chord.h"

namespace vortan {

// The byte fields of a measure that hold nothing yet.
constexpr uint8_t kNoPattern = 255;
constexpr uint8_t kNoBarIndex = 255;
constexpr uint8_t kNoTempo = 255;
constexpr uint8_t kNoRampSteps = 255;

// Chords and tempos are kept per eighth note: slot e (1-16) is the e-th
// eighth of the measure, and beat b begins at slot 2b - 1. Measures longer
// than eight beats have no slots for their later beats.
constexpr int kSlotCount = 16;

constexpr int kTicksPerBeat = 96;
constexpr int kTicksPerSlot = 48;

// The chord of one eighth-note slot; a root of PitchClass::kNone: no chord
// change here.
struct ChordSlot {
  Chord chord;
  bool anticipated = false;  // also sounds one eighth note earlier
};

struct TempoSlot {
  uint8_t tempo = kNoTempo;          // beats per minute from this beat
  uint8_t rampSteps = kNoRampSteps;  // further beats the change is spread over
  int16_t tempoChange = 0;  // from the song tempo; 0 = no change starts here
};

// One measure of the backing track.
struct MeasureRecord {
  uint8_t pattern = kNoPattern;  // 0-99 within the library of the section
  SectionKind section = SectionKind::kNone;
  uint8_t barIndex =
      kNoBarIndex;          // position within the pass through the pattern
  uint8_t numerator = 0;    // 0 = not set yet
  uint8_t denominator = 0;  // as a note value: 4 = quarter
  // Pattern headers allow up to 255/1, so the counts need more than a byte.
  uint16_t beatCount = 0;    // quarter-note beats, the last may be partial
  uint16_t eighthCount = 0;  // eighth-note slots, the last may be partial
  std::array<ChordSlot, kSlotCount> chords;  // slot e at chords[e - 1]
  std::array<TempoSlot, kSlotCount> tempos;  // odd slots only are used

  // Slot (1-based), or nullptr for a slot that the measure cannot hold.
  ChordSlot* Chord(int slot) {
    return slot >= 1 && slot <= kSlotCount ? &chords[slot - 1] : nullptr;
  }
  const ChordSlot* Chord(int slot) const {
    return slot >= 1 && slot <= kSlotCount ? &chords[slot - 1] : nullptr;
  }
  TempoSlot* Tempo(int slot) {
    return slot >= 1 && slot <= kSlotCount ? &tempos[slot - 1] : nullptr;
  }
  const TempoSlot* Tempo(int slot) const {
    return slot >= 1 && slot <= kSlotCount ? &tempos[slot - 1] : nullptr;
  }

  bool NamesNothing() const {
    return pattern == kNoPattern && section == SectionKind::kNone;
  }
};

// Sets numerator and denominator and derives the beat and eighth counts.
// The denominator must not be 0.
void SetTimeSignature(MeasureRecord& measure, uint8_t numerator,
                      uint8_t denominator);

// (384 div denominator) x numerator ticks, in 32 bits: a header's 255/1
// does not fit in 16.
int32_t MeasureLength(const MeasureRecord& measure);

}  // namespace vortan
