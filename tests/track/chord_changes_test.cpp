/*
 * Checks that MapChordChanges, which takes a whole list of chord changes at once, gives the same
 * track as MapChordNotes called for one change after another. Some tests spell out the expected
 * elements; the others build two equal tracks, map one through MapOneByOne and compare the
 * snapshots. Both tracks must be filled with the same events first, since the mapping changes them
 * in place.
 */
#include "track/chord_changes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/chords.h"
#include "tests/support/reference_track.h"
#include "tests/track/list_snapshot.h"
#include "track/chord_mapping.h"

namespace vortan::test {
namespace {

using V = std::vector<Element>;

// The reference result: the changes are applied in list order, not sorted by time, so each call
// works on the notes the earlier ones have already split and mapped.
void MapOneByOne(Track& track, const std::vector<ChordChange>& changes,
                 MappingKind kind) {
  for (const ChordChange& c : changes) {
    MapChordNotes(track, c.time, kind, c.chord);
  }
}

// Both notes start at 48. The change at 0 maps them to 65; the one at 48 remaps only the second,
// which ends at 58, from its source 60 to 62. The first ends at 48, not after it, and keeps 65.
TEST(ChordChangesTest, NoteOfDurationZeroAtTheNextChangeKeepsTheEarlierOne) {
  Track track;
  track.AddNote(48, 0, 60, 255, 100);
  track.AddNote(0, 10, 60, 255, 100);
  MapChordChanges(track, {{0, ChordOf(5, 25)}, {48, ChordOf(2, 25)}},
                  MappingKind::kChordPart);
  EXPECT_EQ(Elements(track), (V{Note(48, 0, 65, 60), Note(0, 10, 62, 60)}));
}

// The long note runs from 10 to 160, so its pieces last 38, 48, 48 and 16 ticks, 150 in all. The
// note at 110 lies between two changes and takes the chord of 96 only: 64 + 2 = 66.
TEST(ChordChangesTest, NoteCrossingSeveralChangesIsSplitByEach) {
  Track track;
  track.AddProgram(0, 1);
  track.AddNote(10, 150, 60, 255, 100);
  track.AddNote(100, 5, 64, 255, 100);
  MapChordChanges(
      track,
      {{48, ChordOf(1, 25)}, {96, ChordOf(2, 25)}, {144, ChordOf(3, 25)}},
      MappingKind::kChordPart);
  EXPECT_EQ(Elements(track), (V{Program(0, 1), Note(10, 38, 60, 60),
                                Note(38, 48, 61, 60), Note(48, 48, 62, 60),
                                Note(14, 5, 66, 64), Note(34, 16, 63, 60)}));
}

// One change goes back in time and two share time 48, so the result depends on the list order
// being kept.
TEST(ChordChangesTest, TimesThatDoNotIncreaseStillMapLikeSingleCalls) {
  std::vector<ChordChange> changes = {{96, ChordOf(1, 0)},
                                      {48, ChordOf(4, 6)},
                                      {48, ChordOf(7, 13)},
                                      {150, ChordOf(9, 2)}};
  auto build = [](Track& t) {
    t.AddNote(0, 200, 64, 255, 100);
    t.AddNote(60, 100, 71, 255, 100);
    t.AddNote(60, 0, 67, 255, 100);
  };
  Track expected, actual;
  build(expected);
  build(actual);
  MapOneByOne(expected, changes, MappingKind::kChordPart);
  MapChordChanges(actual, changes, MappingKind::kChordPart);
  EXPECT_EQ(Elements(actual), Elements(expected));
}

// The change falls inside the note, yet there is no split and the source stays 255.
TEST(ChordChangesTest, DrumPartIsLeftAlone) {
  Track track;
  track.AddNote(0, 96, 36, 255, 100);
  MapChordChanges(track, {{48, ChordOf(3, 0)}}, MappingKind::kUnmapped);
  EXPECT_EQ(Elements(track), (V{Note(0, 96, 36)}));
}

// Random tracks (notes of every length, other events in between, many
// elements sharing a time) mapped change by change and in one pass.
TEST(ChordChangesTest, OnePassEqualsOneCallPerChangeOnRandomTracks) {
  std::mt19937 random(20240611);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    Track perChange, onePass;
    int elements = pick(0, 40);
    int32_t total = 0;
    for (int i = 0; i < elements; ++i) {
      // At least a third of the elements share the time of the one before.
      int32_t delta = pick(0, 2) == 0 ? 0 : pick(0, 60);
      total += delta;
      int roll = pick(0, 9);
      int duration = pick(0, 3) == 0 ? 0 : pick(1, 250);
      int source = pick(0, 4) == 0 ? pick(0, 127) : 255;
      // The values are drawn before this loop, so both tracks get identical events.
      for (Track* t : {&perChange, &onePass}) {
        if (roll < 7) {
          // With at most 40 elements the pitch ends at 24 + 39 * 2 = 102, and each note has its
          // own, which makes a swapped order visible.
          t->AddNote(delta, duration, static_cast<uint8_t>(24 + i * 2),
                     static_cast<uint8_t>(source), 100);
        } else if (roll < 9) {
          t->AddControl(delta, 7, static_cast<uint8_t>(i));
        } else {
          t->AddProgram(delta, static_cast<uint8_t>(i));
        }
      }
    }
    std::vector<ChordChange> changes;
    int32_t time = pick(0, 3) == 0 ? 0 : pick(0, 40);
    for (int count = pick(0, 12); count > 0; --count) {
      int bass = pick(0, 2) == 0 ? pick(0, 15) : kNoBass;
      int root = pick(0, 15);
      int type = pick(0, 27);
      changes.push_back({time, ChordOf(root, type, bass)});
      // The step is at least 1, so times rise here; small steps put several changes inside one
      // note.
      time += pick(1, 3) == 1 ? pick(1, 8) : 48 * pick(1, 3);
    }
    auto kind = static_cast<MappingKind>(pick(1, 2));
    MapOneByOne(perChange, changes, kind);
    MapChordChanges(onePass, changes, kind);
    ASSERT_EQ(Elements(onePass), Elements(perChange))
        << "round " << round << ", " << elements << " elements over " << total
        << " ticks, " << changes.size() << " changes";
  }
}

}  // namespace
}  // namespace vortan::test
