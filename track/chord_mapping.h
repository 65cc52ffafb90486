#pragma once

#include <cstdint>
#include <string>

#include "track/chord.h"

namespace vortan {

// How the notes of an accompaniment part follow the chords.
enum class MappingKind : uint8_t {
  kUnmapped = 0,   // the drum part: notes stay as stored
  kChordPart = 1,  // the chord parts' note shift table
  kBassPart = 2,   // the bass part's table, or the chord's on-bass note
};

// Moves a pattern note (as stored) onto the chord. kBassPart takes the
// chord's on-bass note when it has one. A result outside 0..127 is moved by
// whole octaves into that range; any other kind leaves the note as it is.
uint8_t MapNoteToChord(uint8_t note, MappingKind kind, const Chord& chord);

// "C4" for 60: pitch class name (sharps only) and octave note / 12 - 1.
std::string NoteName(uint8_t note);

// "M7", "M", ... "---" for chord types 0 to 25 (and "---" above).
const char* ChordTypeName(ChordType type);

}  // namespace vortan
