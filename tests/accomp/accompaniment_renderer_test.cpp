#include "accomp/accompaniment_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "io/vortan_error.h"
#include "tests/accomp/accomp_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/reference_track.h"
#include "track/track_data_decoder.h"

namespace vortan::test {
namespace {

class AccompanimentRendererTest : public ::testing::Test, public AccompFixture {
 protected:
  AccompanimentRendererTest() {
    // Part volumes 100, 101, 102, 200 and pans 8, 0, 15, 16: the last
    // values exceed MIDI data bytes and are kept to 127.
    const uint8_t volumes[] = {100, 101, 102, 200};
    const uint8_t pans[] = {8, 0, 15, 16};
    for (int p = 0; p < 4; ++p) {
      header.bytes[21 + p] = volumes[p];
      header.bytes[29 + p] = pans[p];
    }
  }

  // The four tracks of the song, text and MIDI; the progress is kept.
  std::pair<std::string, std::string> Render(
      const std::string& structure, const std::string& chords = "",
      int64_t maxEvents = kMaxAccompanimentEvents) {
    PutStream(1, HexBytes(structure));
    if (!chords.empty()) PutStream(2, HexBytes(chords));
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    MeasureTable table = InitMeasureTable(run, header, TakeSections(), library);
    console.progress.clear();
    return Written([&](RunOutput& output) {
      RenderAccompaniment(run, header, table, library, output, maxEvents);
    });
  }
};

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// Normal 0: two bars of 4/4 without part 2. Part 1: C4 at 0 for a beat, E4
// at 480 for 384 ticks (past the end of the pattern); part 3: C2 at 0 for
// two beats; part 4: two drum notes. Program bytes 10, 20, 30 (40 unused).
LibraryPattern TwoBarPattern() {
  LibraryPattern pattern = Pattern(0, 4, 4, 1);
  pattern.parts = {HexBytes("D0 60 3C 64 A3 60 D3 00 40 64 F2"), std::nullopt,
                   HexBytes("D1 40 24 50 F2"),
                   HexBytes("C5 24 64 A0 60 C5 26 64 F2")};
  pattern.programs = {10, 20, 30, 40};
  return pattern;
}

TEST_F(AccompanimentRendererTest, PlaysAPatternOverFiveMeasuresOnTheChords) {
  PutLibrary("Normal", {TwoBarPattern()});
  // Five measures; D major at measure 1 beat 1, A minor at measure 2 beat
  // 3, which also begins the passes at measures 3 and 5.
  auto [slg, midi] = Render("C0 04", "D2 01 80 06 D9 06");
  EXPECT_EQ(console.progress,
            ".\nTrack6...[Writing]End\nTrack7...[Writing]End\n"
            "Track8...[Writing]End\nTrack9...[Writing]End\n");
  EXPECT_EQ(slg, Lines({"@Mtrk  6",
                        "       0 @CH          5",
                        "       0 CONT         7       100",
                        "       0 CONT        10        64",
                        "       0 PROG        10",
                        "       0   D4       100        96",
                        "     480  F#4       100        96",
                        "     576   C4       100       192",
                        "     768   A3       100        96",
                        "    1248   C4       100       288",
                        "    1536   A3       100        96",
                        "@END",
                        "",
                        "@Mtrk  7",
                        "       0 @CH          6",
                        "       0 CONT         7       101",
                        "       0 CONT        10         0",
                        "@END",
                        "",
                        "@Mtrk  8",
                        "       0 @CH          7",
                        "       0 CONT         7       102",
                        "       0 CONT        10       120",
                        "       0 PROG        20",
                        "       0   D2        80       192",
                        "     768   A1        80       192",
                        "    1536   A1        80       192",
                        "@END",
                        "",
                        "@Mtrk  9",
                        "       0 @CH         10",
                        "       0 CONT         7       127",
                        "       0 CONT        10       127",
                        "       0 PROG        30",
                        "       0   C2       100         5",
                        "      96   D2       100         5",
                        "     768   C2       100         5",
                        "     864   D2       100         5",
                        "    1536   C2       100         5",
                        "    1632   D2       100         5",
                        "@END",
                        ""}));
  EXPECT_EQ(HexDump(midi), HexDump(HexBytes(R"(
      "MTrk" 00 00 00 37
      00 B4 07 64  00 0A 40  00 C4 0A
      00 94 3E 64  60 3E 00             # D4
      83 00 42 64  60 42 00  00 3C 64   # F#4 ends where C4 begins
      81 40 3C 00  00 39 64  60 39 00   # second play: A3
      83 00 3C 64  82 20 3C 00          # C4 cut at the play's end
      00 39 64  60 39 00                # third play, one measure
      00 FF 2F 00
      "MTrk" 00 00 00 0B
      00 B5 07 65  00 0A 00
      00 FF 2F 00
      "MTrk" 00 00 00 26
      00 B6 07 66  00 0A 78  00 C6 14
      00 96 26 50  81 40 26 00
      84 40 21 50  81 40 21 00
      84 40 21 50  81 40 21 00
      00 FF 2F 00
      "MTrk" 00 00 00 35
      00 B9 07 7F  00 0A 7F  00 C9 1E
      00 99 24 64  05 24 00  5B 26 64  05 26 00
      85 1B 24 64  05 24 00  5B 26 64  05 26 00
      85 1B 24 64  05 24 00  5B 26 64  05 26 00
      00 FF 2F 00)")));
}

TEST_F(AccompanimentRendererTest, MissingPatternsLeaveTheTracksSilent) {
  {
    SCOPED_TRACE("no library at all");
    auto [slg, midi] = Render("C0 01 F4 03 C0 01");
    EXPECT_EQ(console.progress,
              "..\nTrack6[Writing]End\nTrack7[Writing]End\n"
              "Track8[Writing]End\nTrack9[Writing]End\n");
    EXPECT_EQ(slg.substr(0, slg.find("@Mtrk  7")),
              Lines({"@Mtrk  6", "       0 @CH          5",
                     "       0 CONT         7       100",
                     "       0 CONT        10        64", "@END", ""}));
  }
  {
    SCOPED_TRACE("no measures");
    auto [slg, midi] = Render("F9 7F");
    EXPECT_EQ(console.progress,
              "\nTrack6[Writing]End\nTrack7[Writing]End\n"
              "Track8[Writing]End\nTrack9[Writing]End\n");
  }
  {
    SCOPED_TRACE("a missing pattern before a present one");
    PutLibrary("Normal", {TwoBarPattern()});
    SetStart(1, 9);
    auto [slg, midi] = Render("C0 01 F4 00 C0 01 F4 09");
    EXPECT_EQ(console.progress.substr(0, 4), "...\n");
    std::string track9 = slg.substr(slg.find("@Mtrk  9"));
    EXPECT_EQ(track9, Lines({"@Mtrk  9", "       0 @CH         10",
                             "       0 CONT         7       127",
                             "       0 CONT        10       127",
                             "     384 PROG        30",
                             "     384   C2       100         5",
                             "     480   D2       100         5", "@END", ""}));
  }
}

TEST_F(AccompanimentRendererTest, ProgramBytesGoToThePresentPartsInOrder) {
  LibraryPattern pattern = Pattern(0, 4, 4, 0);
  pattern.parts = {std::nullopt, HexBytes("F2"), HexBytes("F2"),
                   HexBytes("F2")};
  pattern.programs = {200, 21, 22, 23};
  PutLibrary("Normal", {pattern});
  auto [slg, midi] = Render("");
  auto programs = [&](int track) {
    size_t begin = slg.find("@Mtrk  " + std::to_string(track));
    std::string block = slg.substr(begin, slg.find("@END", begin) - begin);
    size_t at = block.find("PROG");
    return at == std::string::npos ? "none" : block.substr(at, 14);
  };
  EXPECT_EQ(programs(6), "none");
  EXPECT_EQ(programs(7), "PROG       127");
  EXPECT_EQ(programs(8), "PROG        21");
  EXPECT_EQ(programs(9), "PROG        22");
}

TEST_F(AccompanimentRendererTest, BrokenPartDataIsAReadFailure) {
  std::string cut = PatternLibraryFile({TwoBarPattern()});
  cut.pop_back();  // part 4 loses its end byte
  LibraryPattern farPattern = TwoBarPattern();
  std::string far = PatternLibraryFile({farPattern});
  far[600 + 11] = 0x7F;  // part 1 offset far past the end of the file
  // Over a megabyte of notes without an end byte (the F2 bytes are note
  // numbers, not the end): refused before it is decoded.
  LibraryPattern endless = TwoBarPattern();
  std::string notes;
  for (int i = 0; i < 400'000; ++i) notes += HexBytes("C0 F2 64");
  endless.parts[0] = notes + HexBytes("F2");
  std::string huge = PatternLibraryFile({endless});
  // The same past the end of every play: refused too.
  endless.parts[0] = HexBytes("BF 7F") + notes + HexBytes("F2");
  std::string hugeLater = PatternLibraryFile({endless});
  for (const std::string& library : {cut, far, huge, hugeLater}) {
    fs.Put("Normal.$LB", library);
    try {
      Render("C0 01");
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), 100);
      EXPECT_EQ(error.file(), "Normal.$LB");
    }
    EXPECT_EQ(console.progress, ".");
  }
}

// The SLG block of one output track ("@Mtrk  6" up to the empty line after
// its "@END").
std::string TrackBlock(const std::string& slg, int track) {
  size_t begin = slg.find("@Mtrk  " + std::to_string(track));
  size_t end = slg.find("@END\r\n\r\n", begin);
  if (begin == std::string::npos || end == std::string::npos) return "";
  return slg.substr(begin, end + 8 - begin);
}

// Track 6 as it comes out of a pattern with program 10 for part 1: its
// set-up lines, the program change, the given event lines and the end.
std::string Track6Block(std::initializer_list<const char*> events) {
  return Lines({
             "@Mtrk  6",
             "       0 @CH          5",
             "       0 CONT         7       100",
             "       0 CONT        10        64",
             "       0 PROG        10",
         }) +
         Lines(events) + Lines({"@END", ""});
}

// Normal pattern 0 in 4/4 with part 1 only (program 10).
void PutPartOnePattern(AccompFixture& fixture, const std::string& part,
                       uint8_t lastBarIndex = 0) {
  LibraryPattern pattern = Pattern(0, 4, 4, lastBarIndex);
  pattern.parts = {part, std::nullopt, std::nullopt, std::nullopt};
  pattern.programs = {10, 0, 0, 0};
  fixture.PutLibrary("Normal", {pattern});
}

TEST_F(AccompanimentRendererTest, EachPartHasItsTrackChannelAndMapping) {
  // The same note in every part, played on F with chord type "---": the
  // chord parts move it up to F4, the bass part down to F3, the drum part
  // leaves it.
  LibraryPattern pattern = Pattern(0, 4, 4, 0);
  std::string note = HexBytes("C5 3C 64 F2");
  pattern.parts = {note, note, note, note};
  pattern.programs = {1, 2, 3, 4};
  PutLibrary("Normal", {pattern});
  auto [slg, midi] = Render("", "D5 19");
  struct Part {
    int track;
    const char* channel;
    const char* volume;
    const char* pan;
    const char* program;
    const char* note;
  };
  for (const Part& p : {Part{6, "5", "100", "64", "1", "F4"},
                        Part{7, "6", "101", "0", "2", "F4"},
                        Part{8, "7", "102", "120", "3", "F3"},
                        Part{9, "10", "127", "127", "4", "C4"}}) {
    SCOPED_TRACE(p.track);
    char lines[6][40];
    std::snprintf(lines[0], 40, "@Mtrk  %d", p.track);
    std::snprintf(lines[1], 40, "       0 @CH   %8s", p.channel);
    std::snprintf(lines[2], 40, "       0 CONT         7 %9s", p.volume);
    std::snprintf(lines[3], 40, "       0 CONT        10 %9s", p.pan);
    std::snprintf(lines[4], 40, "       0 PROG %9s", p.program);
    std::snprintf(lines[5], 40, "       0 %4s       100         5", p.note);
    EXPECT_EQ(TrackBlock(slg, p.track),
              Lines({lines[0], lines[1], lines[2], lines[3], lines[4], lines[5],
                     "@END", ""}));
  }
}

// Part 1 of a two-bar pattern with events just before, at and after the
// end of each bar.
const char kBoundaryPart[] = R"(
    D6 10 3C 64   # C4 at 0 for 784 ticks, past both bars
    A2 7F         # 383
    FB 07 50      # volume 80, just inside one bar
    81            # 384: the second bar
    FB 0A 20  C5 3E 64  FE 00 40
    A2 7F         # 767
    FC 09         # program 9, just inside two bars
    81            # 768: past the pattern
    C5 40 64  FB 07 10
    F2)";

TEST_F(AccompanimentRendererTest, EachPlayIsCutAtItsLength) {
  PutPartOnePattern(*this, HexBytes(kBoundaryPart), 1);
  // Three measures: a play of two bars (768 ticks), then one of one bar.
  auto [slg, midi] = Render("C0 02");
  EXPECT_EQ(TrackBlock(slg, 6), Track6Block({
                                    "       0   C4       100       768",
                                    "     383 CONT         7        80",
                                    "     384 CONT        10        32",
                                    "     384   D4       100         5",
                                    "     384    ~         0",
                                    "     767 PROG         9",
                                    "     768   C4       100       384",
                                    "    1151 CONT         7        80",
                                }));

  // The same as a copy of the decoded part cut at the play's length.
  Track expected;
  expected.AddTrackNumber(0, 6);
  expected.AddChannel(0, 5);
  expected.AddControl(0, 7, 100);
  expected.AddControl(0, 10, 64);
  expected.AddProgram(0, 10);
  fs.Put("part", HexBytes(kBoundaryPart));
  BinaryFile partFile = BinaryFile::OpenForReading(fs, "part");
  Track part;
  DecodeTrackData(partFile, 0, part);
  int32_t delta = 0;
  for (int32_t length : {768, 384}) {
    std::unique_ptr<Track> play = Copy(part);
    TruncateAt(*play, length);
    expected.AppendAt(delta, std::move(play));
    delta = length;
  }
  RecordingConsole quiet;
  Flatten(expected, quiet);
  auto [expectedSlg, expectedMidi] =
      Written([&](RunOutput& output) { output.AddTrack(expected); });
  EXPECT_EQ(TrackBlock(slg, 6), expectedSlg);
  EXPECT_EQ(HexDump(midi.substr(0, expectedMidi.size())),
            HexDump(expectedMidi));
}

TEST_F(AccompanimentRendererTest, PartsKeepProgramChangesAndSkipUnknownCodes) {
  // An end byte as the value of a program or control change does not end
  // the part.
  PutPartOnePattern(*this, HexBytes(R"(FC 05
                                       F0 F1 F3 F4 F5 F6 F7 F8 F9 FA FD FF
                                       84 C5 3C 64  FC F2  FB 07 F2  C5 3E 64
                                       F2)"));
  auto [slg, midi] = Render("");
  EXPECT_EQ(TrackBlock(slg, 6), Track6Block({
                                    "       0 PROG         5",
                                    "       4   C4       100         5",
                                    "       4 PROG       114",
                                    "       4 CONT         7       114",
                                    "       4   D4       100         5",
                                }));
}

TEST_F(AccompanimentRendererTest, PartEndingWithItsCodesIsNotRefused) {
  // A part ends at its end byte whatever codes it holds, even when more
  // than a megabyte of bytes without an end byte follows it in the file
  // (a part that ran on into them would be refused as a part without an
  // end).
  const std::string noEnd((1 << 20) + 100, '\0');
  for (const char* part : {"F0 F2", "F1 F2", "F3 F2", "F4 F2", "F5 F2", "F6 F2",
                           "F7 F2", "F8 F2", "F9 F2", "FA F2", "FD F2", "FF F2",
                           "FC F2 F2", "FB 07 F2 F2", "FE 00 40 F2"}) {
    SCOPED_TRACE(part);
    PutPartOnePattern(*this, HexBytes(part) + noEnd);
    EXPECT_NO_THROW(Render(""));
  }
}

TEST_F(AccompanimentRendererTest, PartCutShortInsideAnEventIsAReadFailure) {
  // The part is the last data of the file and ends inside an event; an end
  // byte read as a value does not end it.
  for (const char* part :
       {"FB 07", "FB 07 F2", "FB", "FC", "FE 12", "FE F2", "C5 3C 64 FB 07",
        "84 FC", "C5 3C 64 BF 7F C5 40"}) {  // past the play too
    SCOPED_TRACE(part);
    PutPartOnePattern(*this, HexBytes(part));
    try {
      Render("");
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kReadFailure);
      EXPECT_EQ(error.file(), "Normal.$LB");
    }
  }
}

TEST_F(AccompanimentRendererTest, TooManyEventsEndTheRunWithAClearError) {
  PutLibrary("Normal", {TwoBarPattern()});
  // Ten plays of five notes each, and three program changes.
  try {
    Render("C0 13", "", 52);
    ADD_FAILURE() << "no error";
  } catch (const VortanError& error) {
    EXPECT_EQ(error.number(), 1);
    EXPECT_NE(std::string(error.what()).find("song.EX"), std::string::npos);
  }
  EXPECT_NO_THROW(Render("C0 13", "", 53));

  // The notes that the chord mapping splits off count too, and are counted
  // before they are made: the E4 of the first play crosses the A minor at
  // 576 and becomes two notes.
  const char* chords = "D2 01 80 06 D9 06";
  EXPECT_THROW(Render("C0 13", chords, 53), VortanError);
  EXPECT_NO_THROW(Render("C0 13", chords, 54));
}

}  // namespace
}  // namespace vortan::test
