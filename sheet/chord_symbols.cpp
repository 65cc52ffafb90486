#include "sheet/chord_symbols.h"

#include <algorithm>
#include <array>

#include "track/chord_mapping.h"

namespace vortan {
namespace {

constexpr ChordDegree Add(int value, int alter) { return {value, alter, true}; }
constexpr ChordDegree Alter(int value, int alter) {
  return {value, alter, false};
}

// One row per chord type, in the sequencer's order; the comment is its
// name. A kind that says it all takes the whole name as its text; the
// others keep the base and let the degree show the rest. iReal Pro has no
// quality of its own for "---" (the pattern as stored, moved to the root):
// it shows as a plain power chord.
constexpr std::array<ChordSymbol, kChordTypeCount> kChordSymbols = {{
    {"major-seventh", "M7", false, {}, "^7"},                 // M7
    {"major", "M", false, {}, ""},                            // M
    {"major-sixth", "6", false, {}, "6"},                     // 6
    {"minor-seventh", "m7", true, Add(11, 0), "-11"},         // m7(11)
    {"major-ninth", "M9", false, {}, "^9"},                   // M9
    {"major", "", false, Add(9, 0), "add9"},                  // add9
    {"minor", "m", false, {}, "-"},                           // m
    {"minor-sixth", "m6", false, {}, "-6"},                   // m6
    {"minor-seventh", "m7", false, {}, "-7"},                 // m7
    {"major-seventh", "M7", false, Alter(5, -1), "^7#11"},    // M7b5
    {"major-minor", "mM7", false, {}, "-^7"},                 // mM7
    {"minor-ninth", "m9", false, {}, "-9"},                   // m9
    {"minor", "m", false, Add(9, 0), "-add9"},                // m add9
    {"dominant", "7", false, {}, "7"},                        // 7
    {"dominant", "7", false, Alter(5, 1), "7#5"},             // 7#5
    {"dominant", "7", false, Add(9, -1), "7b9"},              // 7b9
    {"dominant-ninth", "9", false, {}, "9"},                  // 9
    {"dominant", "7", false, Add(9, 1), "7#9"},               // 7#9
    {"dominant", "7", false, Add(11, 1), "7#11"},             // 7#11
    {"dominant", "7", true, Add(13, -1), "7b13"},             // 7(b13)
    {"dominant", "7", true, Add(13, 0), "13"},                // 7(13)
    {"suspended-fourth", "7sus4", false, Add(7, 0), "7sus"},  // 7sus4
    {"suspended-fourth", "sus4", false, {}, "sus"},           // sus4
    {"diminished", "dim", false, {}, "o"},                    // dim
    {"augmented", "aug", false, {}, "+"},                     // aug
    {"other", "---", false, {}, "5"},                         // ---
}};

}  // namespace

const ChordSymbol& ChordSymbolOf(uint8_t chordType) {
  return kChordSymbols[std::min<int>(chordType, kChordTypeCount - 1)];
}

}  // namespace vortan
