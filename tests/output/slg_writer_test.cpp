/*
 * Checks the text form of a track, character by character. Each test builds a Track, writes it
 * with WriteText into a temporary file and compares what is read back. LineOf narrows this to the
 * line of a single element, which lets the tables of cases name just that line. The later tests
 * cover what depends on a whole track: running time, and output too long for one piece.
 */
#include "output/slg_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/reference_track.h"
#include "tests/support/reference_writers.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

class SlgWriterTest : public ::testing::Test {
 protected:
  // The bytes WriteText puts into a fresh file.
  std::string Written(const Track& track, int32_t startTime = 0) {
    TextFile file = TextFile::Create(RealFileSystem(), dir_ / "t.slg");
    WriteText(track, startTime, file);
    file.Close();
    return ReadFile(dir_ / "t.slg");
  }

  // The block of a track holding one element added by add.
  template <typename Add>
  std::string LineOf(Add add) {
    // Each call uses a track of its own, so the time in the line is the element's own delta. The
    // closing lines are checked here and cut off, together with the line end before them.
    Track track;
    add(track);
    std::string block = Written(track);
    std::string tail = "\r\n@END\r\n\r\n";
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
    return block.substr(0, block.size() - tail.size());
  }

  TempDir dir_;
};

TEST_F(SlgWriterTest, WritesTheRecordedTrackBlock) {
  Track track;
  track.AddTrackNumber(0, 2);
  track.AddChannel(0, 1);
  track.AddProgram(0, 0);
  track.AddControl(0, 7, 100);
  track.AddControl(0, 10, 64);
  track.AddNote(0, 96, 60, 255, 100);
  track.AddNote(96, 48, 62, 255, 90);
  // The first column is the time since the start, not the delta. A note line then gives name,
  // velocity and duration, so no separate line marks its end.
  EXPECT_EQ(Written(track),
            "@Mtrk  2\r\n"
            "       0 @CH          1\r\n"
            "       0 PROG         0\r\n"
            "       0 CONT         7       100\r\n"
            "       0 CONT        10        64\r\n"
            "       0   C4       100        96\r\n"
            "      96   D4        90        48\r\n"
            "@END\r\n"
            "\r\n");
}

TEST_F(SlgWriterTest, EmptyTrackIsEndAndAnEmptyLine) {
  Track track;
  EXPECT_EQ(Written(track), "@END\r\n\r\n");
}

TEST_F(SlgWriterTest, FormatsEachKindOfLine) {
  struct Case {
    const char* line;
    void (*add)(Track&);
  };
  // The expected note names follow from dividing by 12: 66 is 5 * 12 + 6, which gives F# in octave
  // 5 - 1 = 4, and key 0 lands in octave -1. Bends are half the stored value less 8192, so 0x3FFE
  // gives -1. A lower number of 255 comes out as 128, the highest power of two within it. A time
  // of nine digits widens its column and is not cut.
  const Case cases[] = {
      {"       0 @TEMPO   120", [](Track& t) { t.AddTempo(0, 120); }},
      {"       0 @BEAT  6/8", [](Track& t) { t.AddTimeSignature(0, 6, 8); }},
      {"       0 @BEAT  3/4", [](Track& t) { t.AddTimeSignature(0, 3, 4); }},
      {"       0 @BEAT  5/128",
       [](Track& t) { t.AddTimeSignature(0, 5, 255); }},
      {"       5 @TXT  Intro ", [](Track& t) { t.AddText(5, " Intro "); }},
      {"       0 @TXT ", [](Track& t) { t.AddText(0, ""); }},
      {"       0    ~     -8192", [](Track& t) { t.AddPitchBend(0, 0); }},
      {"       0    ~         0", [](Track& t) { t.AddPitchBend(0, 0x4000); }},
      {"       0    ~      8064", [](Track& t) { t.AddPitchBend(0, 0x7F00); }},
      {"       0    ~        -1", [](Track& t) { t.AddPitchBend(0, 0x3FFE); }},
      {"       0  C-1         1         0",
       [](Track& t) { t.AddNote(0, 0, 0, 255, 1); }},
      {"       0   G9       127    100000",
       [](Track& t) { t.AddNote(0, 100000, 127, 255, 127); }},
      {"       0  F#4        64        12",
       [](Track& t) { t.AddNote(0, 12, 66, 255, 64); }},
      {"       0  C10         1         0",
       [](Track& t) { t.AddNote(0, 0, 132, 255, 1); }},
      {"       0 D#20         1         0",
       [](Track& t) { t.AddNote(0, 0, 255, 255, 1); }},
      {"       0 @CH         10", [](Track& t) { t.AddChannel(0, 10); }},
      {"123456789 PROG       127",
       [](Track& t) { t.AddProgram(123456789, 127); }},
      {"@Mtrk 12", [](Track& t) { t.AddTrackNumber(0, 12); }},
      {"@Mtrk 200", [](Track& t) { t.AddTrackNumber(0, 200); }},
  };
  for (const Case& c : cases) EXPECT_EQ(LineOf(c.add), c.line);
}

TEST_F(SlgWriterTest, TempoLinesGiveTheBeatsPerMinuteBack) {
  // The event holds microseconds per quarter note, so the line has to convert back; the loop shows
  // that no whole value from 1 to 255 is lost on the way.
  for (int bpm = 1; bpm <= 255; ++bpm) {
    std::string digits = std::to_string(bpm);
    EXPECT_EQ(
        LineOf([&](Track& t) { t.AddTempo(0, bpm); }),
        "       0 @TEMPO " + std::string(5 - digits.size(), ' ') + digits);
  }
  // Values that no beats-per-minute byte makes: rounding and 8 bits.
  struct Case {
    int32_t microseconds;
    const char* line;
  };
  // The line shows 60000000 divided by the field, rounded, then kept to 8 bits: 200000 gives 300,
  // and 300 - 256 is 44. The two halves would come out as 12 and 2 if rounded to even. Zero has to
  // be handled without dividing by it.
  for (Case c : {Case{480000, "       0 @TEMPO   125"},
                 {235000, "       0 @TEMPO   255"},    // 255.3
                 {4800000, "       0 @TEMPO    13"},   // 12.5, half away
                 {24000000, "       0 @TEMPO     3"},  // 2.5
                 {200000, "       0 @TEMPO    44"},    // 300 kept to 8 bits
                 {0, "       0 @TEMPO     0"}}) {
    EXPECT_EQ(
        LineOf([&](Track& t) {
          // AddTempo takes beats per minute, so the field is overwritten in the element just
          // added, the one before end().
          t.AddTempo(0, 120);
          static_cast<TempoEvent*>(t.end()->prev)->microsecondsPerQuarter =
              c.microseconds;
        }),
        c.line)
        << c.microseconds;
  }
}

TEST_F(SlgWriterTest, TimeCountsEveryElementAndTheStartTime) {
  Track track;
  track.AddTrackNumber(10, 6);
  auto nested = std::make_unique<Track>();
  nested->AddProgram(0, 1);
  track.AppendAt(20, std::move(nested));
  track.AddNote(5, 1, 61, 255, 100);
  track.AddNote(0, 1, 61, 255, 100);
  SplitNote(track, static_cast<NoteEvent*>(track.end()->prev));  // on + off
  track.AddControl(99999990, 1, 2);
  // The first note is at 3 + 10 + 20 + 5 = 38, with the nested track's delta included. The split
  // note writes no line, but its note-off still moves time on by 1, so the control comes at 38 + 1
  // + 99999990.
  EXPECT_EQ(Written(track, 3),
            "@Mtrk  6\r\n"
            "      38  C#4       100         1\r\n"
            "100000029 CONT         1         2\r\n"
            "@END\r\n\r\n");
}

TEST_F(SlgWriterTest, WidestLinesAndBlocksOfManyPiecesComeOutWhole) {
  // Enough lines for several pieces of the block text, with the widest
  // fields and the longest text in between.
  Track track;
  track.AddText(0, std::string(255, 't'));
  std::string expected = "       0 @TXT " + std::string(255, 't') + "\r\n";
  // At 35 bytes a line this makes 175000 bytes.
  for (int i = 1; i <= 5000; ++i) {
    track.AddNote(1, 96, 60, 255, 100);
    std::string time = std::to_string(i);
    expected += std::string(8 - time.size(), ' ') + time +
                "   C4       100        96\r\n";
  }
  // This delta brings the time to exactly 2147483647, the largest int32_t, so the element after it
  // must have delta 0. The ten digits of the duration fill their column and touch the velocity.
  track.AddNote(2147483647 - 5000, 2147483647, 255, 255, 255);
  expected += "2147483647 D#20       2552147483647\r\n";
  track.AddPitchBend(0, 0);
  expected += "2147483647    ~     -8192\r\n";
  EXPECT_EQ(Written(track), expected + "@END\r\n\r\n");
}

}  // namespace
}  // namespace vortan::test
