/*
 * Decodes hex streams into a BackingTrack and checks its measures, repeat marks, chord and tempo
 * slots, and the limits that cut a song short. Stream 1 is the structure, 2 the chords, 3 the
 * tempo; Decode puts only the first, so a test puts the others and its libraries beforehand.
 * Measures and slots count from 1, and a slot is an eighth, so beat n starts at slot 2n - 1.
 * Warnings pile up in the shared console, so blocks that count them clear it first.
 */
#include "accomp/backing_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/vortan_error.h"
#include "tests/accomp/accomp_fixture.h"
#include "tests/support/hex_text.h"

namespace vortan::test {
namespace {

// "p7 s255 b0 4/4 4 8": pattern, section, bar index, time signature, beat
// and eighth counts of a decoded measure.
std::string Summary(const MeasureRecord& m) {
  // 255 as pattern, section or bar index means that the measure names none.
  std::string out;
  for (auto [label, value] : {std::pair<const char*, int>{"p", m.pattern},
                              {" s", static_cast<int>(m.section)},
                              {" b", m.barIndex},
                              {" ", m.numerator},
                              {"/", m.denominator},
                              {" ", m.beatCount},
                              {" ", m.eighthCount}}) {
    out += label;
    out += std::to_string(value);
  }
  return out;
}

std::vector<std::string> Summaries(const BackingTrack& track) {
  std::vector<std::string> lines;
  for (int i = 1; i <= track.count; ++i)
    lines.push_back(Summary(track.Measure(i)));
  return lines;
}

class BackingTrackTest : public ::testing::Test, public AccompFixture {
 protected:
  // Opens the libraries on each call, so a library replaced between two calls takes effect.
  BackingTrack Decode(const std::string& structure) {
    PutStream(1, HexBytes(structure));
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    console.progress.clear();
    return DecodeBackingTrack(run, header, TakeSections(), library);
  }
};

// C0 nn moves nn measures on, and the measure reached counts too, so C0 02 gives three; an end
// mark there leaves it out. F7 holds the numerator less one in its upper five bits and 16 divided
// by the denominator in its lower three: 2A is 5 and 2, so 6/8. 3B is 7 and 3, so 8/5, as 16 / 3
// is cut to 5. Beats and eighths are rounded up: 8/5 has 6.4 beats, stored as 7, and 12.8 eighths,
// stored as 13.
TEST_F(BackingTrackTest, StructureStreamGivesTheMeasures) {
  struct Case {
    const char* structure;
    bool userFlag;
    std::vector<std::string> measures;
  };
  // Normal 0 is 3/4, Normal 1 is 4/4 of two bars; the song starts with
  // Normal 0.
  const Case cases[] = {
      {"", false, {"p0 s1 b0 3/4 3 6"}},
      {"F9 7F", false, {}},
      {"C0 02 F9 7F", false, {"p0 s1 b0 3/4 3 6", "p255 s255 b255 3/4 3 6"}},
      {"C0 02",
       false,
       {"p0 s1 b0 3/4 3 6", "p255 s255 b255 3/4 3 6",
        "p255 s255 b255 3/4 3 6"}},
      {"C0 01 F5 03 F3 01", false, {"p0 s1 b0 3/4 3 6", "p3 s6 b0 4/4 4 8"}},
      {"C0 01 F3 01 F5 03", false, {"p0 s1 b0 3/4 3 6", "p3 s6 b0 4/4 4 8"}},
      {"F3 02", true, {"p0 s6 b0 4/4 4 8"}},
      {"C0 01 F4 07", false, {"p0 s1 b0 3/4 3 6", "p7 s255 b0 4/4 4 8"}},
      // Measures that name nothing take the start pattern's time signature,
      // not that of the pattern under way.
      {"C0 01 F4 01 C0 01",
       false,
       {"p0 s1 b0 3/4 3 6", "p1 s255 b0 4/4 4 8", "p255 s255 b255 3/4 3 6"}},
      // Own time signatures: 6/8, 7/16, 4/4 and low bits 0 (read as 4ths).
      {"F7 2A C0 01 F7 31 C0 01 F4 01 F7 1C C0 01 F7 10",
       false,
       {"p0 s1 b0 6/8 3 6", "p255 s255 b255 7/16 2 4", "p1 s255 b0 4/4 4 8",
        "p255 s255 b255 3/4 3 6"}},
      {"F7 3B", false, {"p0 s1 b0 8/5 7 13"}},
  };
  PutLibrary("Normal", {Pattern(0, 3, 4, 0), Pattern(1, 4, 4, 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.structure);
    SetStart(1, 0, c.userFlag);
    EXPECT_EQ(Summaries(Decode(c.structure)), c.measures);
  }
}

// 255 whole notes are 1020 beats and 2040 eighths, both too large for one byte.
TEST_F(BackingTrackTest, CountsOfALongHeaderDoNotWrapAround) {
  PutLibrary("Normal", {Pattern(0, 255, 1, 0)});
  EXPECT_EQ(Summaries(Decode("")),
            std::vector<std::string>{"p0 s1 b0 255/1 1020 2040"});
}

TEST_F(BackingTrackTest, EndingSectionEndsTheSongWithItsLastBar) {
  PutLibrary("Ending", {Pattern(0, 4, 4, 1)});
  // Ending named at measure 10 of 15.
  EXPECT_EQ(Decode("C0 09 F3 05 C0 05").count, 11);
  // Ending of two bars at the last measure: empty measures are added.
  BackingTrack added = Decode("C0 09 F3 05");
  // The Ending starts at measure 10 and its last bar index is 1, so the song ends at 10 + 1 = 11,
  // although the stream itself stops at 10.
  EXPECT_EQ(added.count, 11);
  EXPECT_EQ(Summary(added.Measure(11)), "p255 s255 b255 4/4 4 8");
  // With an end mark (before measure 16) the Ending changes nothing.
  EXPECT_EQ(Decode("C0 09 F3 05 C0 05 F9 7F").count, 15 - 1);
  // A later Ending raises the count again over the measures kept.
  PutLibrary("Ending", {Pattern(0, 4, 4, 1), Pattern(1, 4, 4, 3)});
  // The first Ending would stop the song at measure 11. The second starts there with last bar
  // index 3 and moves the end to 14. Pattern 0 at measure 13 must have survived the first cut.
  BackingTrack twice = Decode("C0 09 F3 05 C0 01 F3 05 F4 01 C0 02 F4 00");
  EXPECT_EQ(twice.count, 14);
  EXPECT_EQ(twice.Measure(13).pattern, 0);
}

// F9 00 marks a start, and F9 with a small count an end. A start has table position 0 here and no
// mark gives -1; an end without a start before it has start measure -1.
TEST_F(BackingTrackTest, RepeatMarksPairWithTheLatestStart) {
  BackingTrack track = Decode("F9 02 C0 02 F9 00 C0 04 F9 02");
  EXPECT_EQ(track.Repeat(1).startMeasure, -1);
  EXPECT_EQ(track.Repeat(3).tablePosition, 0);
  EXPECT_EQ(track.Repeat(7).startMeasure, 3);
  EXPECT_EQ(track.Repeat(7).tablePosition, -1);
  EXPECT_EQ(track.Repeat(7).repeatCount, 2);

  // An end doesn't use up its start: the ends at measures 3 and 4 both go back to measure 2, the
  // later of the two starts.
  BackingTrack two = Decode("F9 00 C0 01 F9 00 C0 01 F9 01 C0 01 F9 03");
  EXPECT_EQ(two.Repeat(3).startMeasure, 2);
  EXPECT_EQ(two.Repeat(4).startMeasure, 2);
  EXPECT_EQ(two.Repeat(4).repeatCount, 3);
}

TEST_F(BackingTrackTest, ChordStreamFillsTheSlotOfTheBeat) {
  // Six beats from the start is measure 2 beat 3. In the type byte 47, the bit 40 marks the chord
  // as anticipated and the rest is type 7.
  PutStream(2, HexBytes("80 06 D5 07 80 01 D5 47 E3 00 80 06 D2 81 E4 00"));
  BackingTrack track = Decode("C0 03");
  const ChordSlot& beat3 = *track.Measure(2).Chord(5);
  EXPECT_EQ(ValueOf(beat3.chord.root), 5);
  EXPECT_EQ(ValueOf(beat3.chord.type), 7);
  EXPECT_FALSE(beat3.anticipated);
  const ChordSlot& beat4 = *track.Measure(2).Chord(7);
  EXPECT_TRUE(beat4.anticipated);
  EXPECT_EQ(ValueOf(beat4.chord.bass), 3);
  // Six beats on from measure 2 beat 4: measure 4 beat 2; the type byte
  // keeps its low six bits, and the on-bass event leaves the chord.
  const ChordSlot& later = *track.Measure(4).Chord(3);
  EXPECT_EQ(ValueOf(later.chord.root), 2);
  EXPECT_EQ(ValueOf(later.chord.type), 1);
  EXPECT_EQ(ValueOf(later.chord.bass), 4);
}

TEST_F(BackingTrackTest, BeatAdvanceCountsEachMeasuresOwnBeats) {
  // Measure 1 in 3/4, measure 2 in 4/4: five beats from measure 1 beat 1.
  PutStream(2, HexBytes("80 05 D1 00"));
  // Three of the five beats fall in measure 1, so the chord lands on beat 3 of measure 2, slot 5.
  // Where a chord goes thus depends on the structure stream.
  BackingTrack track = Decode("F7 10 C0 01 F7 1C");
  EXPECT_EQ(track.Measure(2).Chord(5)->chord.root, static_cast<PitchClass>(1));
}

// After F6 00 the change is the next byte less 128, so 8A is 10 and 76 is -10. After F6 01 the
// byte is added as it is, up to 255, which is why the change needs more than 8 bits. F6 02 is no
// tempo change and leaves the slot at 0 and 255.
TEST_F(BackingTrackTest, TempoStreamSetsTheChangesOfTheBeats) {
  struct Case {
    const char* tempo;
    int16_t change;
    uint8_t steps;
  };
  const Case cases[] = {
      {"F6 00 8A 03", 10, 3},  {"F6 01 0A 00", 10, 0},  {"F6 00 76 00", -10, 0},
      {"F6 01 FF 02", 255, 2}, {"F6 02 10 00", 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tempo);
    PutStream(3, HexBytes(std::string("80 01 ") + c.tempo));
    BackingTrack track = Decode("C0 01");
    const TempoSlot& slot = *track.Measure(1).Tempo(3);
    EXPECT_EQ(slot.tempoChange, c.change);
    EXPECT_EQ(slot.rampSteps, c.steps);
    EXPECT_EQ(track.Measure(1).Tempo(1)->tempo, 120);
  }
}

// 255 marks a slot without a tempo, the first slot of measure 2 included.
TEST_F(BackingTrackTest, WithoutTempoStreamOnlyTheFirstBeatHasATempo) {
  BackingTrack track = Decode("C0 01");
  for (int i = 1; i <= 2; ++i)
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(track.Measure(i).Tempo(slot)->tempo,
                i == 1 && slot == 1 ? 120 : 255);
}

// An advance is the low bits of the first byte times 128 plus the second: C7 66 is 7 * 128 + 102 =
// 998. An Ending at measure 990 with last bar index 9 ends exactly at 999, while index 10 goes one
// over and warns.
TEST_F(BackingTrackTest, SongOfExactly999MeasuresIsKeptWhole) {
  struct Case {
    const char* what;
    const char* structure;
    uint8_t endingLastBar;
    size_t warnings;
    uint8_t patternAt999;
  };
  const Case cases[] = {
      // An advance of 998 reaches measure 999; its events are still read.
      {"advances to measure 999", "C7 66 F4 05", 0, 0, 5},
      {"one measure more", "C7 66 F4 05 C0 01 F4 06", 0, 1, 5},
      // An Ending at measure 990 whose pattern spans 10 or 11 bars.
      {"Ending up to measure 999", "C7 5D F3 05", 9, 0, 255},
      {"Ending up to measure 1000", "C7 5D F3 05", 10, 1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.warnings.clear();
    PutLibrary("Ending", {Pattern(0, 4, 4, c.endingLastBar)});
    BackingTrack track = Decode(c.structure);
    EXPECT_EQ(track.count, 999);
    EXPECT_EQ(console.warnings.size(), c.warnings);
    EXPECT_EQ(track.Measure(999).pattern, c.patternAt999);
    // The structure stream's file must be gone after decoding, also when the song was cut.
    EXPECT_FALSE(fs.Exists("song.$S1"));
  }
}

TEST_F(BackingTrackTest, LimitsCutTheSongWithOneWarningEach) {
  {
    SCOPED_TRACE("more than 999 measures; later events are not read");
    // The advances of 384 and 1023 lead past measure 999, so pattern 5 is never placed and measure
    // 999 stays empty.
    BackingTrack track = Decode("C3 00 C7 7F F4 05 C7 7F");
    EXPECT_EQ(track.count, 999);
    EXPECT_EQ(track.Measure(999).pattern, 255);
    EXPECT_EQ(console.warnings.size(), 1u);
  }
  {
    SCOPED_TRACE("Ending past measure 999");
    console.warnings.clear();
    PutLibrary("Ending", {Pattern(0, 4, 4, 9)});
    EXPECT_EQ(Decode("C7 5F F3 05").count, 999);  // Ending at measure 992
    EXPECT_EQ(console.warnings.size(), 1u);
  }
  {
    SCOPED_TRACE("two Endings past measure 999");
    console.warnings.clear();
    // Endings at measures 992 and 994, both reaching past 999.
    EXPECT_EQ(Decode("C7 5F F3 05 C0 02 F3 05").count, 999);
    EXPECT_EQ(console.warnings.size(), 1u);
  }
  {
    SCOPED_TRACE("21 repeat starts");
    console.warnings.clear();
    std::string structure;
    // Starts fall on measures 1 to 21, but the table takes 20. The one at 21 is dropped, so the
    // end at measure 22 goes back to 20.
    for (int i = 0; i < 21; ++i) structure += "F9 00 C0 01 ";
    BackingTrack track = Decode(structure + "F9 01");
    EXPECT_EQ(track.Repeat(20).tablePosition, 0);
    EXPECT_EQ(track.Repeat(21).tablePosition, -1);
    EXPECT_EQ(track.Repeat(22).startMeasure, 20);
    EXPECT_EQ(console.warnings.size(), 1u);
  }
  {
    SCOPED_TRACE("chord and tempo events after the last measure");
    console.warnings.clear();
    // The song is a single 4/4 measure, so four beats on is already past its end. There is one
    // warning per stream, however many events are lost.
    PutStream(2, HexBytes("80 04 D1 00 D2 00 80 01 E1 00"));
    PutStream(3, HexBytes("80 04 F6 00 8A 00 80 04 F6 00 8A 00"));
    BackingTrack track = Decode("");
    EXPECT_EQ(track.count, 1);
    EXPECT_EQ(console.warnings.size(), 2u);
  }
  {
    SCOPED_TRACE("events after beat 8 of a 9/4 measure");
    console.warnings.clear();
    // Beat 8 is slot 15, the last beat with a slot. Beat 9 loses both its events with one warning
    // but still counts in the advance, so the next chord falls on measure 2 beat 1.
    PutStream(2, HexBytes("80 07 D1 00 80 01 D2 00 E2 00 80 01 D3 00"));
    BackingTrack track = Decode("F7 44 C0 01");
    EXPECT_EQ(track.Measure(1).beatCount, 9);
    EXPECT_EQ(track.Measure(1).Chord(15)->chord.root,
              static_cast<PitchClass>(1));
    EXPECT_EQ(track.Measure(2).Chord(1)->chord.root,
              static_cast<PitchClass>(3));
    EXPECT_EQ(console.warnings.size(), 1u);
  }
}

TEST_F(BackingTrackTest, StreamEndingInsideAnEventIsAReadFailure) {
  const std::pair<int, const char*> cases[] = {
      {1, "C0 01 F4"}, {2, "80 01 D1"}, {3, "F6 00 8A"}, {3, "80"}};
  for (const auto& [stream, bytes] : cases) {
    SCOPED_TRACE(bytes);
    // Decode puts the structure stream itself; the others have to be in place before it runs.
    if (stream != 1) PutStream(stream, HexBytes(bytes));
    try {
      Decode(stream == 1 ? bytes : "");
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), 100);
      EXPECT_EQ(error.file(), "song.$S" + std::to_string(stream));
    }
    // Clears what a failed decode may leave, so that the next case starts without old streams.
    sections = {};
  }
}

}  // namespace
}  // namespace vortan::test
