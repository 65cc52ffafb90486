// Every cell of the two note shift tables, read back through the mapping,
// against the tables as the sequencer's documentation prints them. The
// tables here are typed in from that documentation, not copied from the
// code, so a wrong cell in either place shows.

#include <gtest/gtest.h>

#include <array>

#include "tests/support/chords.h"
#include "track/chord_mapping.h"

namespace vortan::test {
namespace {

using Row = std::array<int, 12>;  // pattern pitch classes C to B

// Chord parts (mapping kind 1), rows by chord type.
constexpr std::array<Row, 26> kChordPartTable = {{
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}},      // M7
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1}},      // M
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -2}},     // 6
    {{0, 0, -2, 0, 1, 0, 0, 3, 0, -2, 0, 4}},     // m7(11)
    {{0, 0, 0, 0, 0, -1, 0, 7, 0, 0, 0, 0}},      // M9
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 3}},      // add9
    {{0, 0, -2, -1, -1, 0, 0, 0, 0, -2, 0, 1}},   // m
    {{0, 0, 0, -1, -1, -2, 0, 0, 0, 0, 0, -2}},   // m6
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, -2, 0, -1}},   // m7
    {{0, 0, -2, 0, -1, -2, 0, -1, 0, 1, 0, -1}},  // M7b5
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, -2, 0, 0}},    // mM7
    {{0, 0, 0, 0, -1, -2, 0, 3, 0, 0, 0, 3}},     // m9
    {{0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 3}},      // m add9
    {{0, 0, -2, 0, 0, 0, 0, 0, 0, -2, 0, -1}},    // 7
    {{0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, -1}},      // 7#5
    {{0, 0, -1, 0, 0, 0, 0, 3, 0, 1, 0, 2}},      // 7b9
    {{0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 3}},       // 9
    {{0, 0, 1, 0, 0, 0, 0, 3, 0, -1, 0, 4}},      // 7#9
    {{0, 0, 0, 0, 2, 1, 0, 3, 0, 0, 0, 5}},       // 7#11
    {{0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 0, -1}},    // 7(b13)
    {{0, 0, 0, 0, 0, -1, 0, 2, 0, 0, 0, -1}},     // 7(13)
    {{0, 0, -2, 0, 1, 0, 0, 0, 0, 1, 0, -1}},     // 7sus4
    {{0, 0, 0, 0, 1, 0, 0, 0, 0, -2, 0, 1}},      // sus4
    {{0, 0, 1, 0, -1, 1, 0, -1, 0, 0, 0, -2}},    // dim
    {{0, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 1}},      // aug
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // ---
}};

// Bass part (mapping kind 2 without an on-bass note).
constexpr std::array<Row, 26> kBassPartTable = {{
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}},        // M7
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1}},        // M
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -2}},       // 6
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1}},      // m7(11)
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}},        // M9
    {{0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1}},        // add9
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, -6, 0, 1}},      // m
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, -2}},      // m6
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1}},      // m7
    {{0, 0, 1, -1, -1, 0, -1, -1, -1, 1, -1, -1}},  // M7b5
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0}},       // mM7
    {{0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1}},      // m9
    {{0, 0, 0, 0, -1, 0, 0, 0, 0, -2, 0, 1}},       // m add9
    {{0, 0, -2, 0, 0, 0, 0, 0, 0, 1, 0, -1}},       // 7
    {{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -1}},        // 7#5
    {{0, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, -1}},       // 7b9
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -1}},        // 9
    {{0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, -1}},        // 7#9
    {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1}},        // 7#11
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1}},       // 7(b13)
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}},        // 7(13)
    {{0, 0, -2, 0, 1, 0, 0, 0, 0, -2, 0, -1}},      // 7sus4
    {{0, 0, -2, 2, 1, 0, 0, 0, 0, -2, 0, 1}},       // sus4
    {{0, 0, -2, 0, -1, 1, 0, -1, 0, 0, 0, 1}},      // dim
    {{0, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 1}},        // aug
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},         // ---
}};

struct TableCase {
  MappingKind mappingKind;
  const std::array<Row, 26>& table;
  int firstRootDown;  // roots from here on move the note down
};

// Each cell as the shift of a note of that pitch class, for every root: the
// note moves by the cell plus the root, an octave lower from firstRootDown
// on. Notes 60-71 (kind 1) and 48-59 (kind 2) stay in range for every cell.
// The chord parts ignore an on-bass note.
TEST(NoteShiftTables, EveryCellForEveryRoot) {
  for (const TableCase& c :
       {TableCase{MappingKind::kChordPart, kChordPartTable, 8},
        TableCase{MappingKind::kBassPart, kBassPartTable, 4}}) {
    const bool chordPart = c.mappingKind == MappingKind::kChordPart;
    const int firstNote = chordPart ? 60 : 48;
    for (int type = 0; type < 26; ++type) {
      for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        for (int root = 0; root < 12; ++root) {
          int note = firstNote + pitchClass;
          int expected = note + c.table[type][pitchClass] + root -
                         (root >= c.firstRootDown ? 12 : 0);
          auto mapped = [&](int bass) {
            return MapNoteToChord(static_cast<uint8_t>(note), c.mappingKind,
                                  ChordOf(root, type, bass));
          };
          EXPECT_EQ(mapped(kNoBass), expected)
              << "chord part " << chordPart << " chord type " << type << " ("
              << ChordTypeName(static_cast<ChordType>(type)) << ") pitch class "
              << pitchClass << " root " << root;
          if (chordPart) {  // chord parts never take an on-bass note
            EXPECT_EQ(mapped(4), expected)
                << "chord type " << type << " pitch class " << pitchClass
                << " root " << root << " with an on-bass note";
          }
        }
      }
    }
  }
}

// With an on-bass note the bass takes the C at or below the note, or the C
// above it from F# on, plus the on-bass pitch class: C to D# above that C,
// E to B below it. Root and chord type play no part.
TEST(NoteShiftTables, OnBassOctaveSplits) {
  struct Case {
    uint8_t note, onBass, expected;
  };
  const Case cases[] = {
      {41, 3, 39},                // F: the C at or below (36)
      {41, 4, 28},  {42, 3, 51},  // F#: the C above (48)
      {42, 4, 40},  {47, 0, 48},  // B
      {48, 0, 48},                // C
      {48, 11, 47}, {53, 3, 51},  // F
      {54, 3, 63},                // F#
      {54, 4, 52},
  };
  for (const Case& c : cases) {
    for (uint8_t root : {0, 4, 11}) {
      for (uint8_t type : {0, 6, 25}) {
        EXPECT_EQ(MapNoteToChord(c.note, MappingKind::kBassPart,
                                 ChordOf(root, type, c.onBass)),
                  c.expected)
            << "note " << int{c.note} << " on-bass " << int{c.onBass}
            << " root " << int{root} << " type " << int{type};
      }
    }
  }
}

}  // namespace
}  // namespace vortan::test
