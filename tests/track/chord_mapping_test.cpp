#include "track/chord_mapping.h"

#include <gtest/gtest.h>

#include "tests/support/chords.h"

namespace vortan::test {
namespace {

struct MapCase {
  int note, kind, root, chordType, onBass, expected;
};

int Map(int note, int kind, const Chord& chord) {
  return MapNoteToChord(static_cast<uint8_t>(note),
                        static_cast<MappingKind>(kind), chord);
}

TEST(ChordMappingTest, MapsNotesOntoChords) {
  const MapCase cases[] = {
      {60, 1, 0, 0, kNoBass, 60},  // M7 keeps C
      {65, 1, 0, 0, kNoBass, 64},  // and moves F to E
      {64, 1, 0, 6, kNoBass, 63},  // m: E to Eb
      {64, 1, 7, 6, kNoBass, 70},  // roots up to G move up
      {64, 1, 9, 6, kNoBass, 60},  // from G# they move down
      {64, 1, 8, 6, kNoBass, 59},
      {71, 1, 2, 13, kNoBass, 72},  // 7: B to Bb, up a tone
      {36, 2, 0, 0, kNoBass, 36},
      {36, 2, 3, 0, kNoBass, 39},  // bass roots up to D# move up
      {36, 2, 4, 0, kNoBass, 28},  // from E down
      {36, 2, 7, 0, kNoBass, 31},
      {45, 2, 0, 6, kNoBass, 39},   // bass table, m: A down six
      {36, 2, 5, 6, 7, 31},         // on-bass G below C
      {36, 2, 5, 6, 2, 38},         // on-bass D above it
      {43, 2, 0, 0, 0, 48},         // G takes the C above
      {41, 2, 0, 0, 0, 36},         // F still the C at or below
      {60, 1, 5, 25, kNoBass, 65},  // "---" only transposes
      {61, 1, 11, 25, kNoBass, 60},
      {60, 2, 3, 25, kNoBass, 63},
      {60, 1, 7, 26, kNoBass, 67},  // types above 25 map like 25
      {65, 1, 0, 255, kNoBass, 65},
      {2, 1, 8, 6, kNoBass, 8},       // -4 moved up an octave
      {0, 2, 11, 6, kNoBass, 11},     // -1
      {127, 1, 7, 25, kNoBass, 122},  // 134 moved down an octave
      {127, 2, 3, 9, kNoBass, 117},   // 129
      {60, 0, 5, 0, kNoBass, 60},     // drums: no mapping
  };
  for (const MapCase& c : cases) {
    EXPECT_EQ(Map(c.note, c.kind, ChordOf(c.root, c.chordType, c.onBass)),
              c.expected)
        << "note " << c.note << " kind " << c.kind << " root " << c.root
        << " type " << c.chordType << " on-bass " << c.onBass;
  }
}

TEST(ChordMappingTest, EveryInputGivesANoteInRange) {
  // Roots and on-bass notes come from 4-bit fields and may reach 15.
  for (int note = 0; note < 256; ++note) {
    for (int root = 0; root < 16; ++root) {
      for (int type = 0; type < 32; ++type) {
        for (int kind : {1, 2}) {
          int mapped = Map(note, kind, ChordOf(root, type));
          ASSERT_LE(mapped, 127) << note << " " << root << " " << type;
        }
      }
      int onBass = Map(note, 2, ChordOf(0, 0, root));
      ASSERT_LE(onBass, 127) << note << " on-bass " << root;
    }
  }
  // Notes keep their pitch class when they are moved into range.
  EXPECT_EQ(Map(255, 1, ChordOf(15, 25)) % 12, (255 + 15) % 12);
  EXPECT_EQ(Map(120, 2, ChordOf(0, 0, 15)) % 12, 3);
}

TEST(ChordMappingTest, NamesNotesAndChordTypes) {
  struct NameCase {
    uint8_t note;
    const char* name;
  };
  for (NameCase c : {NameCase{60, "C4"},
                     {61, "C#4"},
                     {66, "F#4"},
                     {0, "C-1"},
                     {11, "B-1"},
                     {127, "G9"},
                     {70, "A#4"}}) {
    EXPECT_EQ(NoteName(c.note), c.name);
  }
  EXPECT_STREQ(ChordTypeName(static_cast<ChordType>(0)), "M7");
  EXPECT_STREQ(ChordTypeName(static_cast<ChordType>(12)), "m add9");
  EXPECT_STREQ(ChordTypeName(static_cast<ChordType>(25)), "---");
  EXPECT_STREQ(ChordTypeName(static_cast<ChordType>(200)), "---");
}

}  // namespace
}  // namespace vortan::test
