// Runs the real vortan on songs with a backing track, with pattern
// libraries in its working directory, and compares stdout, stderr, the
// exit status and the whole .MID and .SLG files with bytes worked out by
// hand.

#include <gtest/gtest.h>

#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_library_builder.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

// Each entry gets its own CR LF, so an empty one gives the blank line that closes a track block.
std::string CrLfLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// One recorded track (C4 at tick 1) and a backing track of two measures of
// Normal pattern 0 on a G major chord, without tempo stream.
SongCapture TwoMeasureSong() {
  SongCapture song;  // "TESTSONG", tempo 120, volumes 100, pans 8
  song.header.startSection = 1;
  song.header.startPattern = 0;
  // The three words of the backing header are offsets from its own first byte, high byte first.
  // The header takes 8 bytes, so the structure stream starts at 0008; that stream takes 3 bytes,
  // so the chords start at 000B. FF FF stands for a stream that is absent. Adding or removing a
  // byte in a stream means changing the offsets of those after it.
  song.image = HexBytes(R"(
      F0 00 81 C5 3C 64 F2    # recorded track 1
      F0 04 00 08 00 0B FF FF # backing header: structure, chords, no tempo
      C0 01 F2                # two measures
      D7 01 F2                # G major at measure 1, beat 1)");
  return song;
}

// Normal 0: one bar of 4/4. Part 1 plays E4 for a beat, part 4 a drum
// note; parts 2 and 3 are absent, so part 4 takes the second program byte.
std::string NormalLibrary() {
  LibraryPattern pattern;
  pattern.name = "BASIC";
  // In the first part 60 is the length, 96 ticks, then come note 40 and velocity 64. The drum note
  // has its length of 5 in the low bits of C5.
  pattern.parts = {HexBytes("D0 60 40 64 F2"), std::nullopt, std::nullopt,
                   HexBytes("C5 24 64 F2")};
  // Program bytes go to the parts present, in order: 5 to part 1 and 9 to part 4. The two zeros
  // are left over.
  pattern.programs = {5, 9, 0, 0};
  return PatternLibraryFile({pattern});
}

TEST(BackingSongTest, ConvertsWithTheLibrariesInTheWorkingDirectory) {
  TempDir dir;
  WriteFile(dir / "SONG.EX", TwoMeasureSong().Bytes());
  WriteFile(dir / "NORMAL.$LB", NormalLibrary());  // any case of the name
  // The song is named without its extension, and the temporary folder is the working directory,
  // which is where the libraries are looked for.
  ProgramResult result = RunProgram(VORTAN_PROGRAM, {"SONG"}, dir.path());
  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.err, "");
  // Normal is not in the list of missing libraries because it was found. The tracks of the absent
  // parts 2 and 3 are reported just like the others.
  EXPECT_EQ(result.out,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n"
            "Pattern[Intro] Not Exist!\n"
            "Pattern[Vari] Not Exist!\n"
            "Pattern[Fill1] Not Exist!\n"
            "Pattern[Fill2] Not Exist!\n"
            "Pattern[Ending] Not Exist!\n"
            "Pattern[User] Not Exist!\n"
            "Backing Track ..Reading.. End\n"
            "Track1(Tempo) Convert..Writing.. End\n"
            "Track6,7,8,9(CH 5,6,7,10) Convert\n"
            "Pattern Reading.\n"
            "Track6..[Writing]End\n"
            "Track7..[Writing]End\n"
            "Track8..[Writing]End\n"
            "Track9..[Writing]End\n"
            "Complete!\n");
  // The run may add the two output files and nothing else, so a working file left behind fails
  // here.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"NORMAL.$LB", "SONG.EX",
                                                   "SONG.MID", "SONG.SLG"}));

  // E4 on G major becomes B4 (71) in both plays; the drums stay.
  EXPECT_EQ(HexDump(ReadFile(dir / "SONG.MID")), HexDump(HexBytes(R"(
      "MThd" 00 00 00 06 00 01 00 06 00 60
      "MTrk" 00 00 00 45
      00 FF 01 08 "TESTSONG"  00 FF 01 08 "TESTSONG"
      00 FF 01 16 "Mes.1 BASIC   [Normal]"
      00 FF 58 04 04 02 18 08  00 FF 51 03 07 A1 20
      00 FF 2F 00
      "MTrk" 00 00 00 15
      00 C0 00  00 B0 07 64  00 0A 40  01 90 3C 64  05 3C 00
      00 FF 2F 00
      "MTrk" 00 00 00 1C
      00 B4 07 64  00 0A 40  00 C4 05
      00 94 47 64  60 47 00  82 20 47 64  60 47 00
      00 FF 2F 00
      "MTrk" 00 00 00 0B  00 B5 07 64  00 0A 40  00 FF 2F 00
      "MTrk" 00 00 00 0B  00 B6 07 64  00 0A 40  00 FF 2F 00
      "MTrk" 00 00 00 1C
      00 B9 07 64  00 0A 40  00 C9 09
      00 99 24 64  05 24 00  82 7B 24 64  05 24 00
      00 FF 2F 00)")));

  // The listing has the same events as the MIDI file, but at absolute ticks. The second B4 is at
  // 384, which is 96 + 288 in delta times (60, then 82 20), and the second drum note is there too,
  // as 5 + 379 (05, then 82 7B). Track numbers are fixed, so with one recorded track they go from
  // 2 to 6. Tracks 7 and 8 belong to the absent parts and still get channel, volume and pan, but
  // no program and no notes.
  EXPECT_EQ(ReadFile(dir / "SONG.SLG"),
            CrLfLines({"%MIDIFILE ABSOLUTE FORM",
                       "@MThd",
                       "@FORMAT 1",
                       "@TIMEBASE 96",
                       "@END",
                       "@Mtrk  1",
                       "       0 @TXT TESTSONG",
                       "       0 @TXT TESTSONG",
                       "       0 @TXT Mes.1 BASIC   [Normal]",
                       "       0 @BEAT  4/4",
                       "       0 @TEMPO   120",
                       "@END",
                       "",
                       "@Mtrk  2",
                       "       0 @CH          1",
                       "       0 PROG         0",
                       "       0 CONT         7       100",
                       "       0 CONT        10        64",
                       "       1   C4       100         5",
                       "@END",
                       "",
                       "@Mtrk  6",
                       "       0 @CH          5",
                       "       0 CONT         7       100",
                       "       0 CONT        10        64",
                       "       0 PROG         5",
                       "       0   B4       100        96",
                       "     384   B4       100        96",
                       "@END",
                       "",
                       "@Mtrk  7",
                       "       0 @CH          6",
                       "       0 CONT         7       100",
                       "       0 CONT        10        64",
                       "@END",
                       "",
                       "@Mtrk  8",
                       "       0 @CH          7",
                       "       0 CONT         7       100",
                       "       0 CONT        10        64",
                       "@END",
                       "",
                       "@Mtrk  9",
                       "       0 @CH         10",
                       "       0 CONT         7       100",
                       "       0 CONT        10        64",
                       "       0 PROG         9",
                       "       0   C2       100         5",
                       "     384   C2       100         5",
                       "@END",
                       ""}));
}

// Of names that differ from a library's only in case the lowest is read,
// also where the folder's listing was taken before, for a library missing
// earlier (Intro): a broken normal.$lb beside NORMAL.$LB changes nothing.
TEST(BackingSongTest, OfTwoNamesInOtherCasesTheLowestIsRead) {
  auto convert = [](bool withOtherCase) {
    TempDir dir;
    WriteFile(dir / "SONG.EX", TwoMeasureSong().Bytes());
    WriteFile(dir / "NORMAL.$LB", NormalLibrary());
    // Upper case letters sort before lower case ones, so NORMAL.$LB is the lowest name. The second
    // file holds no valid library, so reading it would show in the result. The two files can only
    // exist side by side where file names are case-sensitive; elsewhere this write would replace
    // the good library.
    if (withOtherCase) WriteFile(dir / "normal.$lb", "not a library");
    ProgramResult result = RunProgram(VORTAN_PROGRAM, {"SONG"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();
    // Everything the run produced goes into one string, so a single comparison covers it. The
    // exact bytes for this song are checked in the test above.
    return result.out + HexDump(ReadFile(dir / "SONG.MID")) +
           ReadFile(dir / "SONG.SLG");
  };
  EXPECT_EQ(convert(true), convert(false));
}

TEST(BackingSongTest, WithoutLibrariesTheAccompanimentIsSilent) {
  TempDir dir;
  SongCapture song = TwoMeasureSong();
  song.header.tempo = "00";  // no tempo event either
  WriteFile(dir / "SONG.EX", song.Bytes());
  ProgramResult result = RunProgram(VORTAN_PROGRAM, {"SONG"}, dir.path());
  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  // Starts at the first library line, as the recorded track's line before it is checked elsewhere.
  // Normal is now among the missing, and the backing tracks show no dots before [Writing].
  EXPECT_EQ(result.out.substr(result.out.find("Pattern[Intro]")),
            "Pattern[Intro] Not Exist!\n"
            "Pattern[Normal] Not Exist!\n"
            "Pattern[Vari] Not Exist!\n"
            "Pattern[Fill1] Not Exist!\n"
            "Pattern[Fill2] Not Exist!\n"
            "Pattern[Ending] Not Exist!\n"
            "Pattern[User] Not Exist!\n"
            "Backing Track ..Reading.. End\n"
            "Track1(Tempo) Convert..Writing.. End\n"
            "Track6,7,8,9(CH 5,6,7,10) Convert\n"
            "Pattern Reading.\n"
            "Track6[Writing]End\n"
            "Track7[Writing]End\n"
            "Track8[Writing]End\n"
            "Track9[Writing]End\n"
            "Complete!\n");
  std::string midi = ReadFile(dir / "SONG.MID");
  // Without a pattern the time signature falls back to 4/4, and there is neither pattern text nor
  // tempo. The length 24 is 36 bytes: two names of 12, 8 for the time signature and 4 for the end
  // of the track.
  std::string conductor = HexBytes(R"(
      "MTrk" 00 00 00 24
      00 FF 01 08 "TESTSONG"  00 FF 01 08 "TESTSONG"
      00 FF 58 04 04 02 18 08
      00 FF 2F 00)");
  // The conductor chunk follows the 14 bytes of the MThd chunk. The size is checked first so that
  // the substr calls below stay within the file.
  ASSERT_GT(midi.size(), 14 + conductor.size());
  EXPECT_EQ(HexDump(midi.substr(14, conductor.size())), HexDump(conductor));
  // A silent track takes 19 bytes, 8 of chunk header and 11 of events, and the four backing tracks
  // come last in the file. The structure and chords of the song are still there, but without a
  // pattern they give no notes.
  EXPECT_EQ(HexDump(midi.substr(midi.size() - 4 * 19)), HexDump(HexBytes(R"(
      "MTrk" 00 00 00 0B  00 B4 07 64  00 0A 40  00 FF 2F 00
      "MTrk" 00 00 00 0B  00 B5 07 64  00 0A 40  00 FF 2F 00
      "MTrk" 00 00 00 0B  00 B6 07 64  00 0A 40  00 FF 2F 00
      "MTrk" 00 00 00 0B  00 B9 07 64  00 0A 40  00 FF 2F 00)")));
}

TEST(BackingSongTest, ABrokenLibraryEndsTheRunWithError100) {
  TempDir dir;
  WriteFile(dir / "SONG.EX", TwoMeasureSong().Bytes());
  // Cutting the file after 300 bytes leaves a library that is found but cannot be read whole.
  // Unlike a missing library, which is only reported, this ends the run.
  WriteFile(dir / "Normal.$LB", NormalLibrary().substr(0, 300));
  ProgramResult result = RunProgram(VORTAN_PROGRAM, {"SONG"}, dir.path());
  // The exit status equals the error number, and the message names the file as it is spelled in
  // the folder.
  EXPECT_EQ(result.exitStatus, 100) << result.Describe();
  EXPECT_NE(result.err.find("Error 100"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Normal.$LB"), std::string::npos) << result.err;
  // The recorded track is converted before the libraries are opened, so its line is already out.
  // Intro is looked up before Normal, so its message still appears, and nothing follows the
  // failure.
  EXPECT_EQ(result.out,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n"
            "Pattern[Intro] Not Exist!\n");
}

}  // namespace
}  // namespace vortan::test
