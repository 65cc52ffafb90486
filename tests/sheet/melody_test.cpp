// The quantiser of a melody: grids, the highest note, ties, rests, and
// every measure filled exactly.

#include "sheet/melody.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

// A plain copy of the fields of a SheetNote that the cases compare, with defaults so that untied,
// non-triplet notes stay short in the tables.
struct Written {
  int32_t offset;
  int32_t duration;
  int pitch;  // 0 for a rest
  bool tieToNext = false;
  bool triplet = false;
  bool operator==(const Written&) const = default;
};

// Lets a failed comparison print the notes as readable values.
std::ostream& operator<<(std::ostream& out, const Written& w) {
  return out << "{" << w.offset << ", " << w.duration << ", " << w.pitch
             << (w.tieToNext ? ", tied" : "") << (w.triplet ? ", triplet" : "")
             << "}";
}

// Runs the quantiser and keeps one inner list per line it returns. A rest has no pitch and becomes
// 0, so no case may use 0 as a real pitch.
std::vector<std::vector<Written>> Quantised(
    const std::vector<NoteInfo>& notes,
    const std::vector<MelodyMeasure>& measures) {
  std::vector<std::vector<Written>> out;
  for (const auto& line : QuantiseMelody(notes, measures)) {
    out.emplace_back();
    for (const SheetNote& n : line)
      out.back().push_back(
          {n.offset, n.duration, n.pitch.value_or(0), n.tieToNext, n.triplet});
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<NoteInfo> notes;
  std::vector<MelodyMeasure> measures;
  std::vector<std::vector<Written>> expected;
};

// GoogleTest prints the case's description through this instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class MelodyTest : public ::testing::TestWithParam<Case> {};

TEST_P(MelodyTest, WritesTheLine) {
  EXPECT_EQ(Quantised(GetParam().notes, GetParam().measures),
            GetParam().expected);
}

// Each measure is given as its length and the offsets of its chords. In the third case the onsets
// 0, 32 and 64 would suit a triplet, but the chord at 48 calls for sixteenths: they move to 0, 24
// and 72, and the middle note is split at 48 with a tie. In the second case the onset 100 moves to
// 96 and 5 ticks grow to 24, with rests filling the remaining 96 and 72.
INSTANTIATE_TEST_SUITE_P(
    Cases, MelodyTest,
    ::testing::Values(
        Case{"a lower note that outlasts a higher one sounds again after it",
             {{0, 192, 60}, {0, 96, 64}},
             {{384, {}}},
             {{{0, 96, 64}, {96, 96, 60}, {192, 192, 0}}}},
        Case{"a note too short for the grid keeps one sixteenth",
             {{100, 5, 70}},
             {{192, {}}},
             {{{0, 96, 0}, {96, 24, 70}, {120, 72, 0}}}},
        Case{"a chord inside a beat keeps it on sixteenths",
             {{0, 32, 60}, {32, 32, 62}, {64, 32, 64}},
             {{96, {48}}, {96, {}}},
             {{{0, 24, 60}, {24, 24, 62, true}, {48, 24, 62}, {72, 24, 64}},
              {{0, 96, 0}}}},
        Case{"a note held over the bar line is tied, and whole beats join",
             {{192, 384, 67}},
             {{384, {}}, {384, {}}},
             {{{0, 192, 0}, {192, 192, 67, true}},
              {{0, 192, 67}, {192, 192, 0}}}},
        Case{"a 7/8 measure ends with a half beat",
             {{288, 48, 72}},
             {{336, {}}},
             {{{0, 288, 0}, {288, 48, 72}}}},
        Case{"three triplet eighths of one note make a quarter",
             {{0, 96, 60}, {96, 32, 62}, {128, 64, 64}},
             {{192, {}}},
             {{{0, 96, 60},
               {96, 32, 62, false, true},
               {128, 64, 64, false, true}}}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace vortan
