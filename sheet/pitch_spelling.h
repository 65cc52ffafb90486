#pragma once

#include <cstdint>
#include <string>

namespace vortan {

// Note names spelled for a key: sharps in the sharp keys (and C), flats in
// the flat keys, as a musician reads them.

// The key a sheet is written in: its tonic pitch class and mode.
struct Key {
  uint8_t tonic = 0;  // 0 = C ... 11 = B
  bool minor = false;
};

enum class Accidentals { kSharps, kFlats };

// A pitch class as a letter and an alteration: 10 is A +1 or B -1.
struct SpelledPitch {
  char step = 'C';  // 'A' to 'G'
  int alter = 0;    // -1, 0, +1
};

// Flats for F, Bb, Eb, Ab, Db, Gb major and D, G, C, F, Bb, Eb minor.
Accidentals AccidentalsOf(Key key);
// Sharps (+) or flats (-) of the key signature, -5 to +6: F# major and D#
// minor take six sharps, Db major and Bb minor five flats.
int KeyFifths(Key key);

SpelledPitch Spell(uint8_t pitchClass, Accidentals accidentals);
// "C", "F#", "Bb"; pitch classes 12-15 (which a chord's four bits allow)
// as the chart shows them, "?12" to "?15".
std::string SpelledName(uint8_t pitchClass, Accidentals accidentals);
// "C", "Bb", "F#m".
std::string KeyName(Key key);

// A pitch class moved by semitones (any sign); 12-15 stay as they are.
uint8_t TransposePitchClass(uint8_t pitchClass, int semitones);

}  // namespace vortan
