#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/track/list_snapshot.h"
#include "track/track.h"

namespace vortan::test {
namespace {

TEST(TrackEventTest, DestroyingALinkedEventKeepsLaterAbsoluteTimes) {
  Track track;
  track.AddProgram(10, 1);
  track.AddProgram(5, 2);
  track.AddProgram(7, 3);
  TrackEvent* b = track.head()->next->next;
  DestroyEvent(b);
  EXPECT_EQ(Elements(track), (std::vector{Program(10, 1), Program(12, 3)}));

  // The last one before the end hands its delta to the end sentinel.
  DestroyEvent(track.end()->prev);
  EXPECT_EQ(track.end()->delta, 12);
  EXPECT_EQ(Elements(track), (std::vector{Program(10, 1)}));
}

TEST(TrackEventTest, ManyEventsMadeAndDestroyedKeepTheirValues) {
  // Far more events than one slab of event memory holds, of several sizes
  // (nested tracks and texts are larger than notes), destroyed and made
  // again in between; every survivor must still hold its own values.
  Track track;
  std::vector<Element> expected;
  int made = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5000; ++i, ++made) {
      track.AddNote(1, made, made % 128, 255, 1 + made % 127);
      expected.push_back(Note(1, made, made % 128, 255, 1 + made % 127));
      if (i % 7 == 0) {
        track.AppendAt(2, std::make_unique<Track>());
        expected.push_back({EventKind::kTrack, 2});
        track.AddText(3, std::string(100, 'x'));
        expected.push_back({EventKind::kText, 3});
      }
      track.AddProgram(4, made % 128);
      expected.push_back(Program(4, made % 128));
    }
    // Destroy every other element; its delta moves on to its successor.
    TrackEvent* e = track.head()->next;
    std::vector<Element> kept;
    for (size_t k = 0; e != track.end(); ++k) {
      TrackEvent* next = e->next;
      if (k % 2 == 0) {
        if (k + 1 < expected.size()) expected[k + 1].delta += expected[k].delta;
        DestroyEvent(e);
      } else {
        kept.push_back(expected[k]);
      }
      e = next;
    }
    expected = kept;
  }
  EXPECT_EQ(Elements(track), expected);
}

TEST(TrackEventTest, TimeSignatureStoresPowerOfTheDenominator) {
  struct Case {
    uint8_t denominator;
    uint8_t power;
  };
  for (Case c : {Case{4, 2},
                 {8, 3},
                 {2, 1},
                 {1, 0},
                 {0, 0},
                 {6, 2},
                 {16, 4},
                 {255, 7}}) {
    TimeSignatureEvent event(0, 3, c.denominator);
    EXPECT_EQ(event.denominatorPower, c.power) << int{c.denominator};
    EXPECT_EQ(event.numerator, 3);
    EXPECT_EQ(event.clocksPerClick, 24);
    EXPECT_EQ(event.thirtySecondsPerQuarter, 8);
  }
}

TEST(TrackEventTest, TempoIsMicrosecondsPerQuarterRounded) {
  struct Case {
    uint8_t bpm;
    int32_t microseconds;
  };
  for (Case c : {Case{120, 500000},
                 {100, 600000},
                 {140, 428571},
                 {70, 857143},
                 {255, 235294},
                 {1, 60000000},
                 {0, 0}}) {
    EXPECT_EQ(TempoEvent(0, c.bpm).microsecondsPerQuarter, c.microseconds)
        << int{c.bpm};
  }
}

TEST(TrackEventTest, TextIsCutTo255Characters) {
  EXPECT_EQ(TextEvent(0, std::string(255, 'a')).text, std::string(255, 'a'));
  EXPECT_EQ(TextEvent(0, std::string(300, 'b')).text, std::string(255, 'b'));
  EXPECT_EQ(TextEvent(0, "").text, "");
}

}  // namespace
}  // namespace vortan::test
