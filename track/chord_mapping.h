#pragma once

#include <cstdint>
#include <string>

namespace vortan {

constexpr uint8_t kNoOnBass = 255;
constexpr int kChordTypeCount = 26;

// Moves a pattern note (as stored) onto a chord. mappingKind 1 uses the chord
// part table, 2 the bass part table or, when onBass is not kNoOnBass, the
// on-bass note. A result outside 0..127 is moved by whole octaves into that
// range; chord types above 25 map like 25 ("---").
uint8_t MapNoteToChord(uint8_t note, uint8_t mappingKind, uint8_t root,
                       uint8_t chordType, uint8_t onBass);

// "C4" for 60: pitch class name (sharps only) and octave note / 12 - 1.
std::string NoteName(uint8_t note);

// "M7", "M", ... "---" for chord types 0 to 25.
const char* ChordTypeName(uint8_t chordType);

}  // namespace vortan
