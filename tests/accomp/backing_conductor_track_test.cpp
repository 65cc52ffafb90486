/*
 * Runs structure and tempo bytes, written as hex, through the measure table into the conductor
 * track writer and compares its two outputs: the text listing, which gives absolute ticks, and the
 * MIDI chunk, which gives delta times. Expected ticks count 96 to a quarter note. Conductor opens
 * the libraries anew at each call, so a test must put its library files and set the tempo before
 * calling it.
 */
#include "accomp/backing_conductor_track.h"

#include <gtest/gtest.h>

#include "tests/accomp/accomp_fixture.h"
#include "tests/support/hex_text.h"

namespace vortan::test {
namespace {

class BackingConductorTrackTest : public ::testing::Test, public AccompFixture {
 protected:
  BackingConductorTrackTest() { SetSongName("MYSONG  "); }

  // The conductor track of the song with the structure and tempo streams.
  std::pair<std::string, std::string> Conductor(const std::string& structure,
                                                const std::string& tempo = "") {
    PutStream(1, HexBytes(structure));
    if (!tempo.empty()) PutStream(3, HexBytes(tempo));
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    MeasureTable table = InitMeasureTable(run, header, TakeSections(), library);
    // Drops the progress reported before the writer starts, so that a test compares the writer's
    // own.
    console.progress.clear();
    return Written([&](RunOutput& output) {
      WriteBackingConductorTrack(run, header, table, library, output);
    });
  }
};

// An empty last entry gives the blank line after @END.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST_F(BackingConductorTrackTest, MarkersTimeSignaturesAndTempos) {
  LibraryPattern normal0 = Pattern(0, 4, 4, 1);
  normal0.name = "NORM0";
  LibraryPattern normal1 = Pattern(1, 7, 8, 0);
  normal1.name = "SEVEN";
  PutLibrary("Normal", {normal0, normal1});
  // m1 Normal 0 (two bars), m3 Normal 1 in 7/8, m4 a missing pattern, m5
  // Normal 0 with its own 6/8 (so three beats under a 4/4 header), m6
  // missing. Tempo +10 at m2 beat 3 and +20 at m6 beat 1.
  auto [slg, midi] =
      Conductor("C0 02 F4 01 C0 01 F4 09 C0 01 F4 00 F7 2A C0 01 F4 09",
                "80 06 F6 01 0A 00 80 0D F6 01 14 00");
  EXPECT_EQ(console.progress, "..Writing..");
  // Measures start at 0, 384, 768, 1104, 1488 and 1776: the 7/8 lasts 336 ticks, the 6/8 288. The
  // beat grid rounds 7/8 up to four beats, so 13 beats on from measure 2 beat 3 (2 + 4 + 4 + 3) is
  // measure 6 beat 1. Both changes count from the header's 120, hence 140 and not 150.
  EXPECT_EQ(
      slg,
      Lines({"@Mtrk  1", "       0 @TXT MYSONG  ", "       0 @TXT MYSONG  ",
             "       0 @TXT Mes.1 NORM0   [Normal]", "       0 @BEAT  4/4",
             "       0 @TEMPO   120", "     576 @TEMPO   130",
             "     768 @TXT Mes.3 SEVEN   [Normal]", "     768 @BEAT  7/8",
             "    1104 @BEAT  4/4", "    1488 @TXT Mes.5 NORM0   [Normal]",
             "    1776 @TEMPO   140", "@END", ""}));
  // Tempo is in microseconds per quarter note: 60000000 / 130 gives 461538, 07 0A E2.
  EXPECT_EQ(HexDump(midi), HexDump(HexBytes(R"(
      "MTrk" 00 00 00 9C
      00 FF 01 08 "MYSONG  "
      00 FF 01 08 "MYSONG  "
      00 FF 01 16 "Mes.1 NORM0   [Normal]"
      00 FF 58 04 04 02 18 08
      00 FF 51 03 07 A1 20
      84 40 FF 51 03 07 0A E2         # 576: 130 beats per minute
      81 40 FF 01 16 "Mes.3 SEVEN   [Normal]"
      00 FF 58 04 07 03 18 08
      82 50 FF 58 04 04 02 18 08      # 336: a 7/8 measure later
      83 00 FF 01 16 "Mes.5 NORM0   [Normal]"
      82 20 FF 51 03 06 8A 1B         # 288: three beats later
      00 FF 2F 00)")));
}

TEST_F(BackingConductorTrackTest, WhatGetsNoEvent) {
  {
    SCOPED_TRACE("empty table");
    auto [slg, midi] = Conductor("F9 7F");
    EXPECT_EQ(slg, Lines({"@Mtrk  1", "       0 @TXT MYSONG  ",
                          "       0 @TXT MYSONG  ", "@END", ""}));
  }
  {
    SCOPED_TRACE("tempo 0 and a record length read as negative");
    std::string library = PatternLibraryFile({Pattern(0, 3, 4, 0)});
    // Only the length changes; the offset still leads to the record, so its 3/4 is written but no
    // pattern text.
    SetIndexEntry(library, 0, RecordOffset(library, 0), 0x8000);
    fs.Put("Normal.$LB", library);
    SetTempo(0);
    auto [slg, midi] = Conductor("C0 01");
    EXPECT_EQ(slg, Lines({"@Mtrk  1", "       0 @TXT MYSONG  ",
                          "       0 @TXT MYSONG  ", "       0 @BEAT  3/4",
                          "@END", ""}));
  }
  {
    SCOPED_TRACE("a change down to tempo 0");
    SetTempo(120);
    // 120 - 120 at measure 2, beat 1; the beat grid runs on to beat 3.
    auto [slg, midi] =
        Conductor("C0 01", "80 03 F6 00 08 00 80 02 F6 01 01 00");
    // The library of the block above is still in place. Measure 2 starts at 288, where tempo 0
    // writes nothing; beat 3 is at 288 + 192 = 480, with 120 + 1.
    EXPECT_EQ(slg, Lines({"@Mtrk  1", "       0 @TXT MYSONG  ",
                          "       0 @TXT MYSONG  ", "       0 @BEAT  3/4",
                          "       0 @TEMPO   120", "     480 @TEMPO   121",
                          "@END", ""}));
  }
  {
    SCOPED_TRACE("a 255/1 measure is 97920 ticks long");
    PutLibrary("Normal", {Pattern(0, 255, 1, 0), Pattern(1, 4, 4, 0)});
    SetTempo(0);
    // 255 whole notes of 384 ticks each make 97920, more than 16 bits hold.
    auto [slg, midi] = Conductor("C0 01 F4 01");
    EXPECT_EQ(
        slg,
        Lines({"@Mtrk  1", "       0 @TXT MYSONG  ", "       0 @TXT MYSONG  ",
               "       0 @TXT Mes.1 PATTERN [Normal]", "       0 @BEAT  255/1",
               "   97920 @TXT Mes.2 PATTERN [Normal]", "   97920 @BEAT  4/4",
               "@END", ""}));
  }
}

}  // namespace
}  // namespace vortan::test
