#include <gtest/gtest.h>

#include <string>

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
  delete b;
  EXPECT_EQ(Elements(track), (std::vector{Program(10, 1), Program(12, 3)}));

  // The last one before the end hands its delta to the end sentinel.
  delete track.end()->prev;
  EXPECT_EQ(track.end()->delta, 12);
  EXPECT_EQ(Elements(track), (std::vector{Program(10, 1)}));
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
    TimeSignatureEvent event(0, 3, c.denominator, 255, 255);
    EXPECT_EQ(event.denominatorPower, c.power) << int{c.denominator};
    EXPECT_EQ(event.numerator, 3);
    EXPECT_EQ(event.clocksPerClick, 24);
    EXPECT_EQ(event.thirtySecondsPerQuarter, 8);
  }
  TimeSignatureEvent given(0, 6, 8, 12, 4);
  EXPECT_EQ(given.clocksPerClick, 12);
  EXPECT_EQ(given.thirtySecondsPerQuarter, 4);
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
