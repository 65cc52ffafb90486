#include "accomp/play_chords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/chords.h"
#include "tests/support/reference_track.h"
#include "track/track.h"

namespace vortan::test {
namespace {

MeasureRecord MeasureWithChords(uint8_t numerator, uint8_t denominator,
                                std::vector<int> chordSlots) {
  MeasureRecord measure;
  SetTimeSignature(measure, numerator, denominator);
  for (int slot : chordSlots) {
    measure.Chord(slot)->chord = ChordOf(slot, 1);
  }
  return measure;
}

std::vector<int32_t> Times(const std::vector<ChordChange>& changes) {
  std::vector<int32_t> times;
  for (const ChordChange& change : changes) times.push_back(change.time);
  return times;
}

TEST(PlayChordCallsTest, SlotsAreEighthsAndMeasuresFollowTheStartsLength) {
  MeasureTable table;
  table.measures = {MeasureWithChords(6, 8, {1, 2, 6}),
                    MeasureWithChords(7, 8, {1, 7}),
                    MeasureWithChords(4, 4, {1, 8, 16})};
  EXPECT_EQ(Times(PlayChordCalls(table, 1, 1, 288)),
            (std::vector<int32_t>{0, 48, 240}));
  // A 7/8 play: the seventh slot at 288, the next measure at 336.
  EXPECT_EQ(Times(PlayChordCalls(table, 2, 2, 336)),
            (std::vector<int32_t>{0, 288, 336, 672}));
  // A 4/4 measure (eight slots; slot 16 is beyond its eighth count) under
  // the 3/4 length of its pattern start: slot 8 reaches into the next.
  EXPECT_EQ(Times(PlayChordCalls(table, 2, 2, 288)),
            (std::vector<int32_t>{0, 288, 288, 624}));
}

std::string Listing(const Track& track) {
  std::string out;
  for (const TrackEvent* e = track.head()->next; e != track.end();
       e = e->next) {
    out += std::to_string(e->delta);
    out += ':';
    out += std::to_string(e->duration);
    if (e->kind == EventKind::kNote) {
      auto note = static_cast<const NoteEvent*>(e);
      for (int value : {note->note, note->sourceNote, note->velocity}) {
        out += '/';
        out += std::to_string(value);
      }
    }
    out += ' ';
  }
  return out;
}

// The chord calls of a play can go back in time (see above); applied in
// one batch they must still give the list of one MapChordNotes call after
// another, equal times included.
TEST(PlayChordCallsTest, BatchInAnyOrderMatchesTheCallsOneAfterAnother) {
  std::mt19937 random(20240601);
  auto below = [&](int n) { return static_cast<int>(random() % n); };
  for (int round = 0; round < 2000; ++round) {
    Track notes;
    int notesCount = 1 + below(8);
    for (int i = 0; i < notesCount; ++i)
      notes.AddNote(below(3) * 24, below(4) == 0 ? 0 : below(200),
                    static_cast<uint8_t>(30 + below(60)), 255, 100);
    std::vector<ChordChange> calls;
    int callCount = 1 + below(6);
    for (int i = 0; i < callCount; ++i) {
      int32_t time = below(10) * 24;
      int root = below(12);
      int type = below(26);
      int bass = below(3) == 0 ? below(12) : kNoBass;
      calls.push_back(ChordChange{time, ChordOf(root, type, bass)});
    }
    for (MappingKind kind : {MappingKind::kChordPart, MappingKind::kBassPart}) {
      std::unique_ptr<Track> oneByOne = Copy(notes);
      for (const ChordChange& c : calls)
        MapChordNotes(*oneByOne, c.time, kind, c.chord);
      std::unique_ptr<Track> batch = Copy(notes);
      MapChordChanges(*batch, calls, kind);
      ASSERT_EQ(Listing(*batch), Listing(*oneByOne))
          << "round " << round << " kind " << static_cast<int>(kind);
    }
  }
}

}  // namespace
}  // namespace vortan::test
