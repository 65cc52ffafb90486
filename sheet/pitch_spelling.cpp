#include "sheet/pitch_spelling.h"

#include "inspect/info_text.h"

namespace vortan {
namespace {

constexpr SpelledPitch kSharpNames[12] = {
    {'C', 0}, {'C', 1}, {'D', 0}, {'D', 1}, {'E', 0}, {'F', 0},
    {'F', 1}, {'G', 0}, {'G', 1}, {'A', 0}, {'A', 1}, {'B', 0}};
constexpr SpelledPitch kFlatNames[12] = {
    {'C', 0},  {'D', -1}, {'D', 0},  {'E', -1}, {'E', 0},  {'F', 0},
    {'G', -1}, {'G', 0},  {'A', -1}, {'A', 0},  {'B', -1}, {'B', 0}};

// The major key with the same signature: a minor key's relative major.
int RelativeMajor(Key key) {
  return key.minor ? (key.tonic + 3) % 12 : key.tonic;
}

}  // namespace

int KeyFifths(Key key) {
  // Fifths up from C: the pitch class times 7 (a fifth is 7 semitones,
  // and 7 x 7 = 49 = 1 mod 12), read from -5 (Db) to +6 (F#).
  int fifths = (RelativeMajor(key) * 7) % 12;
  return fifths > 6 ? fifths - 12 : fifths;
}

Accidentals AccidentalsOf(Key key) {
  return KeyFifths(key) < 0 ? Accidentals::kFlats : Accidentals::kSharps;
}

SpelledPitch Spell(uint8_t pitchClass, Accidentals accidentals) {
  int index = pitchClass % 12;
  return accidentals == Accidentals::kFlats ? kFlatNames[index]
                                            : kSharpNames[index];
}

std::string SpelledName(uint8_t pitchClass, Accidentals accidentals) {
  if (pitchClass >= 12)
    return PitchClassName(static_cast<PitchClass>(pitchClass));
  SpelledPitch pitch = Spell(pitchClass, accidentals);
  std::string name(1, pitch.step);
  if (pitch.alter > 0) name += '#';
  if (pitch.alter < 0) name += 'b';
  return name;
}

std::string KeyName(Key key) {
  return SpelledName(key.tonic, AccidentalsOf(key)) + (key.minor ? "m" : "");
}

uint8_t TransposePitchClass(uint8_t pitchClass, int semitones) {
  if (pitchClass >= 12) return pitchClass;
  return static_cast<uint8_t>(((pitchClass + semitones) % 12 + 12) % 12);
}

}  // namespace vortan
