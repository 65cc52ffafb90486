#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vortan {

// A pitch class as a song stores it: 0 (C) to 11 (B). A chord event's four
// bits can also give 12 to 15, which are kept and mapped as they come.
enum class PitchClass : uint8_t {
  kNone = 255,  // no pitch class: no chord change, or no on-bass note
};

// Pitch class names by pitch class, sharps only: the one list of them.
constexpr std::array<std::string_view, 12> kPitchClassNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// A row of the note shift tables, 0 to 25; types above 25 map like 25.
enum class ChordType : uint8_t {
  kNone = 255,  // not set
};

constexpr int kChordTypeCount = 26;

// A chord: its root, its type and, when there is one, its on-bass note.
struct Chord {
  PitchClass root = PitchClass::kNone;
  ChordType type = ChordType::kNone;
  PitchClass bass = PitchClass::kNone;
};

constexpr int ValueOf(PitchClass pitchClass) {
  return static_cast<int>(pitchClass);
}
constexpr int ValueOf(ChordType type) { return static_cast<int>(type); }

}  // namespace vortan
