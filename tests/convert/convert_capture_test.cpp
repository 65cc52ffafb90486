/*
 * Runs whole conversions in a temporary folder and checks what a user would see: the result code,
 * the console text, the folder listing and the bytes of the files. A test shapes a capture with
 * SongCapture, stores it with Put, converts it and reads the results back with Read. GoogleTest
 * builds a new fixture per test, so folder and console start empty; tests that loop over inputs
 * use a console per round.
 */
#include "convert/convert_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io/vortan_error.h"
#include "tests/support/capture_builder.h"
#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;
using test::SongCapture;
using Names = std::vector<std::string>;

// The "@Mtrk" lines of an SLG text, in order.
std::vector<std::string> TrackLines(const std::string& slg) {
  // Each line ends before its CR, and each search starts one past the last hit so that the same
  // mark is not found again.
  std::vector<std::string> lines;
  for (size_t at = slg.find("@Mtrk"); at != std::string::npos;
       at = slg.find("@Mtrk", at + 1))
    lines.push_back(slg.substr(at, slg.find('\r', at) - at));
  return lines;
}

class ConvertCaptureTest : public ::testing::Test {
 protected:
  ConversionResult Convert(const std::string& base = "song") {
    return ConvertCapture({dir_ / base, dir_.path()}, console_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    test::WriteFile(dir_ / name, bytes);
  }
  std::string Read(const std::string& name) {
    return test::ReadFile(dir_ / name);
  }

  test::TempDir dir_;
  test::RecordingConsole console_;
};

TEST_F(ConvertCaptureTest, MissingCaptureShowsTheLineAndCreatesNothing) {
  // A folder that bears the capture's name must count as no capture.
  ASSERT_EQ(mkdir((dir_ / "dir.EX").c_str(), 0755), 0);
  for (const char* base : {"song", "song.EX", "dir"}) {
    test::RecordingConsole console;
    EXPECT_EQ(ConvertCapture({.baseName = dir_ / base}, console),
              ConversionResult::kCaptureNotFound);
    EXPECT_EQ(console.progress, "SYSCAP File Not Found!\n");
    EXPECT_TRUE(console.warnings.empty());
  }
  EXPECT_EQ(dir_.Files(), Names{"dir.EX"});
}

TEST_F(ConvertCaptureTest, OtherCapturesGiveOneWarningAndNoFile) {
  SongCapture patterns;
  patterns.kind = 'P';
  // A capture of kind 'P', 15 bytes of filler and an empty file must all end the same way, with
  // the input untouched.
  for (const std::string& bytes :
       {patterns.Bytes(), std::string(15, 'Q'), std::string()}) {
    Put("song.EX", bytes);
    test::RecordingConsole console;
    EXPECT_EQ(ConvertCapture({.baseName = dir_ / "song"}, console),
              ConversionResult::kNotSongCapture);
    EXPECT_EQ(console.progress, "");
    EXPECT_EQ(console.warnings,
              Names{dir_ / "song.EX" + " is not a song capture"});
    EXPECT_EQ(dir_.Files(), Names{"song.EX"});
    EXPECT_EQ(Read("song.EX"), bytes);
  }
}

TEST_F(ConvertCaptureTest, FindsTheCaptureWhateverTheCaseOfItsExtension) {
  SongCapture song;
  song.image = HexBytes("F0 00 F2");
  Put("Song.eX", song.Bytes());
  EXPECT_EQ(Convert("Song"), ConversionResult::kConverted);
  // The results take the base name as given, not the case found on disk. The list is in byte
  // order, so 'S' comes before 'e'.
  EXPECT_EQ(dir_.Files(), (Names{"Song.MID", "Song.SLG", "Song.eX"}));
  EXPECT_EQ(Read("Song.eX"), song.Bytes());
}

TEST_F(ConvertCaptureTest, ResultsGoToTheOutputBase) {
  SongCapture song;
  song.image = HexBytes("F0 00 C1 3C 64 F2");
  Put("song.EX", song.Bytes());
  // This run serves as the reference: another output base may change the files' place and name but
  // not a byte.
  Convert();
  ASSERT_EQ(mkdir((dir_ / "out").c_str(), 0755), 0);
  EXPECT_EQ(ConvertCapture({dir_ / "song", "", dir_ / "out/other"}, console_),
            ConversionResult::kConverted);
  EXPECT_EQ(Read("out/other.MID"), Read("song.MID"));
  EXPECT_EQ(Read("out/other.SLG"), Read("song.SLG"));
}

TEST_F(ConvertCaptureTest, RecordedTracksFollowTheConductorInImageOrder) {
  SongCapture song;
  // Section ids 01, 00 and 06 give recorded tracks 2, 1 and 2: the id modulo 5, plus 1. The 00 00
  // between sections is skipped.
  song.image = HexBytes("F0 01 C1 3C 64 F2  F0 00 F2  00 00  F0 06 F2");
  Put("song.EX", song.Bytes());
  Put("song.MID", std::string(5000, 'x'));  // results are overwritten
  Put("song.SLG", std::string(5000, 'x'));
  Put("song.$MD", "mine");  // a name the run has no business with
  EXPECT_EQ(Convert(), ConversionResult::kConverted);

  std::string line2 = "Track2(CH 1) Convert[..Reading....Writing..] End\n";
  std::string line3 = "Track3(CH 2) Convert[..Reading....Writing..] End\n";
  EXPECT_EQ(console_.progress, line3 + line2 + line3);
  EXPECT_EQ(dir_.Files(),
            (Names{"song.$MD", "song.EX", "song.MID", "song.SLG"}));
  EXPECT_EQ(Read("song.$MD"), "mine");
  std::string midi = Read("song.MID");
  // The last two words are 4 tracks, the conductor and three recorded ones, and 0x60 = 96 ticks
  // per quarter note, as @TIMEBASE says in the text.
  EXPECT_EQ(test::HexDump(midi.substr(0, 14)),
            test::HexDump(HexBytes(R"("MThd" 00 00 00 06 00 01 00 04 00 60)")));
  EXPECT_EQ(midi.substr(14, 4), "MTrk");
  std::string slg = Read("song.SLG");
  std::string header =
      "%MIDIFILE ABSOLUTE FORM\r\n@MThd\r\n@FORMAT 1\r\n@TIMEBASE 96\r\n"
      "@END\r\n@Mtrk  1\r\n";
  EXPECT_EQ(slg.substr(0, header.size()), header);
  EXPECT_EQ(TrackLines(slg),
            (Names{"@Mtrk  1", "@Mtrk  3", "@Mtrk  2", "@Mtrk  3"}));
}

TEST_F(ConvertCaptureTest, EmptySongImageGivesTheConductorTrackOnly) {
  SongCapture song;
  song.image = HexBytes("F0 00 F2");
  song.framing.tag = 0;
  Put("song.EX", song.Bytes());
  EXPECT_EQ(Convert(), ConversionResult::kConverted);
  EXPECT_EQ(console_.progress, "");
  std::string midi = Read("song.MID");
  EXPECT_EQ(midi.substr(0, 14),
            HexBytes(R"("MThd" 00 00 00 06 00 01 00 01 00 60)"));
  // Offset 18 lies past the 14 header bytes and the first "MTrk", so a hit would be a second
  // track.
  EXPECT_EQ(midi.find("MTrk", 18), std::string::npos);
  EXPECT_EQ(TrackLines(Read("song.SLG")), Names{"@Mtrk  1"});
}

TEST_F(ConvertCaptureTest, FailureEndsTheRunAndLeavesTheFolderAsItWas) {
  SongCapture song;
  song.image = HexBytes("F0 00 C1 3C 64");
  song.framing.padding = 0x81;  // the image ends inside the track
  Put("song.EX", song.Bytes());
  Put("song.MID", "earlier MIDI");
  Put("song.SLG", "earlier text");
  try {
    Convert();
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kReadFailure);
    // The error names the working image, not the capture; the listing below shows that no such
    // file stays behind.
    EXPECT_EQ(error.file(), dir_ / "song.$SG");
    EXPECT_EQ(std::string(error.what()),
              "Error 100: unexpected end of file reading " + dir_ / "song.$SG");
  }
  // Reading fails before the writing part is shown, so the line stays open.
  EXPECT_EQ(console_.progress, "Track2(CH 1) Convert[..Reading..");
  EXPECT_EQ(dir_.Files(), (Names{"song.EX", "song.MID", "song.SLG"}));
  EXPECT_EQ(Read("song.EX"), song.Bytes());
  EXPECT_EQ(Read("song.MID"), "earlier MIDI");
  EXPECT_EQ(Read("song.SLG"), "earlier text");
}

}  // namespace
}  // namespace vortan
