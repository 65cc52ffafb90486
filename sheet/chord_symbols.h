#pragma once

#include <cstdint>
#include <optional>

namespace vortan {

// How a chord type is written in a lead sheet. MusicXML names a chord by a
// kind and the degrees that the kind lacks; iReal Pro by a quality suffix.

// A degree added to or altered in a MusicXML kind: 7b9 is "dominant" with
// the ninth added a semitone down.
struct ChordDegree {
  int value = 0;    // 5, 7, 9, 11, 13
  int alter = 0;    // semitones: -1, 0, +1
  bool add = true;  // added ("add"), else altered ("alter")
};

struct ChordSymbol {
  const char* kind;  // MusicXML kind value, e.g. "minor-seventh"
  const char* text;  // the kind's text: the name without its degrees
  // The degrees are shown in parentheses, as in "7(b13)".
  bool parenthesesDegrees;
  std::optional<ChordDegree> degree;
  const char* ireal;  // iReal Pro quality, e.g. "-7"
};

// The symbol of a chord type 0-25; types above 25 are written as 25
// ("---"), as the chart names them.
const ChordSymbol& ChordSymbolOf(uint8_t chordType);

}  // namespace vortan
