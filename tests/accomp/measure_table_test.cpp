/*
 * Checks how decoded song streams become a table of measures: repeats unrolled, bars and sections
 * followed, chords and tempos laid into slots. Two paths lead there. Unrolled decodes a structure
 * stream and calls ExpandRepeats alone, while Build puts up to three streams and runs the whole
 * InitMeasureTable. The tests boil the result down to pattern lists, summary strings or tempo
 * lists, in which 255 stands for a value that is not set.
 */
#include "accomp/measure_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/accomp/accomp_fixture.h"
#include "tests/support/hex_text.h"

namespace vortan::test {
namespace {

class MeasureTableTest : public ::testing::Test, public AccompFixture {
 protected:
  // Every decoded measure i names pattern i, so copies show where they
  // come from. marks[i - 1] holds the repeat marks of measure i (hex).
  std::vector<int> Unrolled(const std::vector<std::string>& marks) {
    std::string structure;
    // The step C0 01 goes between measures and not after the last, since a step at the end would
    // add a measure of its own. Three marks thus give exactly the patterns 1, 2, 3.
    for (size_t i = 0; i < marks.size(); ++i) {
      if (i > 0) structure += "C0 01 ";
      structure += "F4 " + HexDump(std::string(1, static_cast<char>(i + 1))) +
                   " " + marks[i] + " ";
    }
    PutStream(1, HexBytes(structure));
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    BackingTrack backing =
        DecodeBackingTrack(run, header, TakeSections(), library);
    MeasureTable table = ExpandRepeats(backing, run);
    std::vector<int> patterns;
    for (const MeasureRecord& m : table.measures) patterns.push_back(m.pattern);
    return patterns;
  }

  MeasureTable Build(const std::string& structure,
                     const std::string& chords = "",
                     const std::string& tempo = "") {
    PutStream(1, HexBytes(structure));
    // An empty chords or tempo leaves its stream untouched by this call rather than clearing it.
    if (!chords.empty()) PutStream(2, HexBytes(chords));
    if (!tempo.empty()) PutStream(3, HexBytes(tempo));
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    return InitMeasureTable(run, header, TakeSections(), library);
  }
};

// An end mark plays the measures from the start up to, but not including, its own measure again.
// With the start on 2 and F9 02 on 4, the block 2, 3 comes twice more before 4. When both marks
// stand on one measure the block is empty and nothing is copied.
TEST_F(MeasureTableTest, RepeatsPlayTheBlockAgainBeforeTheEndMeasure) {
  struct Case {
    const char* what;
    std::vector<std::string> marks;
    std::vector<int> table;
  };
  const Case cases[] = {
      {"no repeat", {"", "", ""}, {1, 2, 3}},
      {"start 2, end at 4 twice more",
       {"", "F9 00", "", "F9 02", ""},
       {1, 2, 3, 2, 3, 2, 3, 4, 5}},
      {"start and end on one measure", {"", "F9 00 F9 03", ""}, {1, 2, 3}},
      {"count 0", {"F9 00", "", "F9 00 F9 00", ""}, {1, 2, 3, 4}},
      // Two end marks after one start: the second block holds the first
      // repeat's copies.
      {"two ends, one start",
       {"F9 00", "F9 01", "F9 01"},
       {1, 1, 2, 1, 1, 2, 3}},
      // The start on measure 3 is recorded where measure 3 finally stands.
      {"start on a measure that ends a repeat",
       {"F9 00", "", "F9 01 F9 00", "F9 01"},
       {1, 2, 1, 2, 3, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Unrolled(c.marks), c.table);
    EXPECT_TRUE(console.warnings.empty());
  }
}

TEST_F(MeasureTableTest, ExpansionStopsAt9999Measures) {
  std::vector<std::string> marks = {"F9 00"};
  for (int i = 0; i < 8; ++i) marks.push_back("F9 FF");
  std::vector<int> table = Unrolled(marks);
  // F9 FF on measure 2 adds 255 copies of measure 1, so with measure 2 the block is 257 long.
  // Copying it on measure 3 hits the limit inside a block: 9999 is 38 blocks and 233 measures, and
  // the 233rd of a block is a 1.
  ASSERT_EQ(table.size(), 9999u);
  EXPECT_EQ(table.back(), 1);  // 256 ones, then copies of the growing block
  EXPECT_EQ(console.warnings.size(), 1u);
}

std::string BarSummary(const MeasureTable& table) {
  std::string out;
  for (const MeasureRecord& m : table.measures) {
    for (auto [label, value] : {std::pair<const char*, int>{"p", m.pattern},
                                {"s", static_cast<int>(m.section)},
                                {"b", m.barIndex}}) {
      out += label;
      out += std::to_string(value);
    }
    // The space follows the last measure too, so the expected strings also end with one.
    out += ' ';
  }
  return out;
}

// A measure shows its pattern and section only where one is started; those after it show 255 and
// just count bars, going back to 0 when the pattern is over. The last argument of Pattern is the
// index of the last bar, so 1 means two bars. F9 7F ends the song before its own measure, which is
// why C0 03 F9 7F gives three measures and not four.
TEST_F(MeasureTableTest, BarsAndSectionTransitions) {
  struct Case {
    const char* what;
    uint8_t startSection;
    const char* structure;
    const char* resolved;
  };
  PutLibrary("Intro", {Pattern(2, 4, 4, 1)});
  PutLibrary("Normal", {Pattern(2, 4, 4, 2), Pattern(0, 4, 4, 0)});
  PutLibrary("Fill1", {Pattern(5, 4, 4, 0)});
  PutLibrary("Fill2", {Pattern(2, 4, 4, 0)});
  PutLibrary("Ending", {Pattern(2, 4, 4, 1)});
  const Case cases[] = {
      {"Intro of two bars, then Normal of three", 0, "C0 06",
       "p2s0b0 p255s255b1 p2s1b0 p255s255b1 p255s255b2 p255s255b0 p255s255b1 "},
      {"Fill1 at measure 3 leads to Vari (missing: 4/4, one bar)", 1,
       "F4 00 C0 02 F3 03 F4 05 C0 02",
       "p0s1b0 p255s255b0 p5s3b0 p5s2b0 p255s255b0 "},
      {"Fill2 leads to Normal", 4, "C0 02", "p2s4b0 p2s1b0 p255s255b1 "},
      {"only a pattern, then only a section", 1,
       "F4 00 C0 01 F4 02 C0 01 F3 04 C0 01", "p0s1b0 p2s1b0 p2s4b0 p2s1b0 "},
      {"an Ending that is over starts again", 5, "C0 03 F9 7F",
       "p2s5b0 p255s255b1 p255s255b0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStart(c.startSection, 2);
    EXPECT_EQ(BarSummary(Build(c.structure)), c.resolved);
  }
}

TEST_F(MeasureTableTest, HeadersDecideTheTimeSignatureOfNamingMeasures) {
  // Pattern 1 has no usable time signature but two bars. Its bar count still holds, as the last
  // measure of the summary shows with bar index 1.
  PutLibrary("Normal", {Pattern(0, 3, 4, 0), Pattern(1, 0, 0, 1)});
  // Measure 1 has its own 6/8 but names Normal 0 (3/4); measure 2 names a
  // missing pattern; measure 3 a header of 0/0.
  MeasureTable table = Build("F7 2A C0 01 F4 09 C0 01 F4 01 C0 01");
  const MeasureRecord& first = table.Measure(1);
  EXPECT_EQ(first.numerator, 3);
  EXPECT_EQ(first.denominator, 4);
  EXPECT_EQ(first.beatCount, 3);  // from the 6/8 of decoding
  EXPECT_EQ(first.eighthCount, 6);
  EXPECT_EQ(table.Measure(2).numerator, 4);
  EXPECT_EQ(table.Measure(3).numerator, 4);
  EXPECT_EQ(table.Measure(3).denominator, 4);
  EXPECT_EQ(BarSummary(table), "p0s1b0 p9s1b0 p1s1b0 p255s255b1 ");
}

TEST_F(MeasureTableTest, NoPatternOrSectionAtTheStartPlaysSilence) {
  SetStart(255, 255);
  MeasureTable table = Build("C0 01");
  EXPECT_EQ(BarSummary(table), "p255s255b0 p255s255b0 ");
  EXPECT_EQ(Build("F9 7F").count(), 0);
}

TEST_F(MeasureTableTest, PassesBeginWithTheLastChordAndAnticipatedChords) {
  // Normal 0: 3/4, two bars; six measures. Chords: measure 2 beat 3 D
  // major with on-bass E; measure 5 beat 1 G (anticipated) and beat 2
  // A minor (anticipated).
  PutLibrary("Normal", {Pattern(0, 3, 4, 1)});
  // An anticipated chord also fills the slot one eighth earlier: G on measure 5 slot 1 appears in
  // measure 4 slot 6, A minor on slot 3 in slot 2. The type bytes 41 and 46 carry 40 hex for this
  // and leave the types 1 and 6.
  MeasureTable table =
      Build("C0 05", "80 05 D2 01 E4 00 80 07 D7 41 80 01 D9 46");
  auto chord = [&](int measure, int slot) {
    const ChordSlot& c = *table.Measure(measure).Chord(slot);
    return std::to_string(ValueOf(c.chord.root)) + "/" +
           std::to_string(ValueOf(c.chord.type)) + "/" +
           std::to_string(ValueOf(c.chord.bass));
  };
  EXPECT_EQ(chord(1, 1), "255/255/255");  // before any chord
  EXPECT_EQ(chord(3, 1), "2/1/4");        // new pass: the last chord
  EXPECT_EQ(chord(4, 1), "255/255/255");  // middle of a pass
  EXPECT_EQ(chord(4, 6), "7/1/255");      // last eighth of a 3/4 measure
  EXPECT_EQ(chord(5, 1), "7/1/255");
  EXPECT_EQ(chord(5, 2), "9/6/255");
  EXPECT_EQ(chord(5, 3), "9/6/255");
  EXPECT_EQ(chord(6, 1), "255/255/255");
  EXPECT_FALSE(table.Measure(3).Chord(1)->anticipated);

  // Anticipated in slot 1 of measure 1: there is no slot before it.
  EXPECT_EQ(Build("", "D7 41").Measure(1).Chord(1)->chord.root,
            static_cast<PitchClass>(7));
}

std::vector<int> Tempos(const MeasureTable& table) {
  std::vector<int> tempos;
  // A beat has two slots, so beat 8 is read from slot 15. Longer measures are cut to eight beats
  // because beat 9 has no slot.
  for (const MeasureRecord& m : table.measures)
    for (int beat = 1; beat <= std::min<int>(m.beatCount, 8); ++beat)
      tempos.push_back(m.Tempo(2 * beat - 1)->tempo);
  return tempos;
}

TEST_F(MeasureTableTest, TempoChangesAndRamps) {
  struct Case {
    const char* what;
    uint8_t songTempo;
    const char* structure;
    const char* tempo;
    std::vector<int> tempos;
  };
  // A ramp over n more beats takes n + 1 equal steps, the first on the beat of the change: +10
  // over 3 gives steps of 2.5, so 122.5, 125, 127.5 and 130, with halves rounded up. Amounts count
  // from the song tempo and not from the tempo reached, so -20 after 130 gives 100. A result above
  // 255 wraps: 250 + 10 gives 4.
  const Case cases[] = {
      {"+10 over 3 more beats, then -20 at once",
       120,
       "C0 01",
       "F6 00 8A 03 80 04 F6 00 6C 00",
       {123, 125, 128, 130, 100, 255, 255, 255}},
      {"-10 over 3 more beats", 120, "", "F6 00 76 03", {118, 115, 113, 110}},
      {"+10 over one more beat, across the bar line",
       120,
       "C0 01",
       "80 03 F6 01 0A 01",
       {120, 255, 255, 125, 130, 255, 255, 255}},
      {"a new change replaces a ramp",
       100,
       "",
       "F6 01 14 03 80 01 F6 01 05 00",
       {105, 105, 255, 255}},
      // In double precision three steps of 5/6 come to just below 122.5.
      {"+5 over 5 more beats",
       120,
       "C0 01",
       "F6 01 05 05",
       {121, 122, 122, 123, 124, 125, 255, 255}},
      {"only the low 8 bits are kept",
       250,
       "",
       "F6 01 0A 00",
       {4, 255, 255, 255}},
      {"the ramp steps on beat 9, which has no slot",
       120,
       "F7 44 C0 01",
       "80 07 F6 01 0A 02",
       {120, 255, 255, 255, 255, 255, 255, 123, 130, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetTempo(c.songTempo);
    EXPECT_EQ(Tempos(Build(c.structure, "", c.tempo)), c.tempos);
  }
}

}  // namespace
}  // namespace vortan::test
