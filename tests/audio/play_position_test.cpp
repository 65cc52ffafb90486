// The line vort play shows: position and length at the playing tempo, the
// measure and its section.

#include "frontends/cli/play_position.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

TEST(PlayPosition, ShowsTimeMeasureAndSection) {
  audio::MidiTimeline timeline;    // 96 ticks a quarter at 120 bpm
  timeline.endTick = 96 * 2 * 50;  // 50 seconds
  std::vector<MeasureStart> measures = {
      {0, 1, "Intro"}, {384, 2, "Normal"}, {768, 3, "Normal"}};
  struct Case {
    int64_t tick;
    double tempoFactor;
    std::string shown;
  };
  for (const Case& c : {
           Case{0, 1.0, "0:00 / 0:50  measure 1/3  Intro"},
           Case{383, 1.0, "0:01 / 0:50  measure 1/3  Intro"},
           Case{384, 1.0, "0:02 / 0:50  measure 2/3  Normal"},
           Case{5000, 1.0, "0:26 / 0:50  measure 3/3  Normal"},
           Case{384, 0.5, "0:04 / 1:40  measure 2/3  Normal"},
       }) {
    EXPECT_EQ(PlayPosition(timeline, measures, c.tempoFactor).Describe(c.tick),
              c.shown);
  }
  EXPECT_EQ(PlayPosition(timeline, {}, 1.0).Describe(960), "0:05 / 0:50");
}

}  // namespace
}  // namespace vortan
