// Runs the real vortan program on captures built here and compares what it
// leaves behind byte for byte with outputs worked out by hand.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;
using test::HexDump;
using test::ProgramResult;
using test::SongCapture;
using Names = std::vector<std::string>;

// Both whole SLG texts expected below open with these lines, which end in CR LF. TIMEBASE 96 is
// the same resolution as the 00 60 in the MThd chunk, so a tick means the same in both results.
const char kSlgHeader[] =
    "%MIDIFILE ABSOLUTE FORM\r\n@MThd\r\n@FORMAT 1\r\n@TIMEBASE 96\r\n@END\r\n";

// The progress line of one converted track, k being its channel counted from 1. Track 1 of the
// output is the conductor track, so channel k lands on track k + 1: Line(1) starts with "Track2(CH
// 1)". The program need not finish the line: a run that fails while reading a track leaves it open
// after "Reading..".
std::string Line(int k) {
  return "Track" + std::to_string(k + 1) + "(CH " + std::to_string(k) +
         ") Convert[..Reading....Writing..] End\n";
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another. Put
// and Read work in the same folder that Vortan makes the program's working directory, which is why
// a bare base name such as "song" is enough as an argument.
class VortanTest : public ::testing::Test {
 protected:
  ProgramResult Vortan(const std::vector<std::string>& args) {
    ProgramResult result = test::RunProgram(VORTAN_PROGRAM, args, dir_.path());
    // A run ended by a signal has no exit status of its own, so this is checked here, ahead of
    // whatever the calling test expects of the status.
    EXPECT_EQ(result.signal, 0) << result.Describe();
    return result;
  }
  void Put(const std::string& name, const std::string& bytes) {
    test::WriteFile(dir_ / name, bytes);
  }
  std::string Read(const std::string& name) {
    return test::ReadFile(dir_ / name);
  }

  test::TempDir dir_;
};

// Two recorded tracks, the second one crossing into the second data block.
SongCapture TwoTrackSong() {
  SongCapture song;
  song.header.name = "MySong";
  // Two hex digits as text: 78 is 120 beats per minute. The MIDI file holds this as microseconds
  // per beat, 60,000,000 / 120 = 500,000, which is 07 A1 20.
  song.header.tempo = "78";
  song.header.trackPrograms = {5, 200, 0, 0};
  song.header.trackVolumes = {100, 90, 0, 0};
  song.header.trackPans = {8, 16, 0, 0};
  song.image = HexBytes(R"(
      F0 00          # recorded track 1
      D0 60 3C 64    # C4, velocity 100, 96 ticks, at 0
      A0 60          # 96 ticks later
      D0 30 3E 5A    # D4, velocity 90, 48 ticks
      F2)");
  // The first track takes 13 bytes and zeros fill the image up to offset 250. They lie between an
  // F2 and the next F0 and leave no event in either result. The 20 bytes of the second track then
  // run from offset 250 to 269, so a change of length here can move the block boundary out of the
  // track.
  song.image.resize(250, '\0');
  // Long waits carry 5 bits in the first byte and 7 in the second: A1 10 is 1 x 128 + 16 = 144, BF
  // FF is 31 x 128 + 127 = 4095. The recorded program 8A loses its high bit and becomes 10,
  // whereas the header's 200 is limited to 127 and not cut to 72. Of the bend bytes 12 50 only the
  // 50 shows in the result.
  song.image += HexBytes(R"(
      F0 01          # recorded track 2
      FC 8A          # program 10
      A1 10          # 144 ticks later
      FE 12 50       # pitch bend 0x5000
      C0 45 7F       # A4, velocity 127, 0 ticks
      BF FF 9F       # 4095 + 31 ticks later
      FB 07 FF       # volume 127
      84             # time left over at the end is dropped
      F2)");
  return song;
}

// Follows one song through the whole program: progress, MIDI file, text form, and the capture left
// as it was. The two results describe the same events, so a change to the song above needs both
// expectations worked out again.
TEST_F(VortanTest, ConvertsRecordedTracksIntoMidiAndSlg) {
  SongCapture song = TwoTrackSong();
  Put("song.EX", song.Bytes());
  ProgramResult result = Vortan({"song"});
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out, Line(1) + Line(2));
  EXPECT_EQ(result.err, "");

  // The last number of each chunk head is its length and must follow any change of events: 1B is
  // 27 bytes. Times are deltas in variable-length form: the volume comes 4270 - 144 = 4126 ticks
  // after the note, 32 x 128 + 30, hence A0 1E. A note-off is a note-on with velocity 0, which
  // lets running status go on. Both sides pass through HexDump so that a mismatch prints as
  // readable hex.
  EXPECT_EQ(HexDump(Read("song.MID")), HexDump(HexBytes(R"(
      "MThd" 00 00 00 06  00 01  00 03  00 60

      "MTrk" 00 00 00 1F
      00 FF 01 08 "MySong  "       # song name, untrimmed
      00 FF 58 04 04 02 18 08      # 4/4
      00 FF 51 03 07 A1 20         # 120 beats per minute
      00 FF 2F 00

      "MTrk" 00 00 00 1B
      00 C0 05                     # program from the song header
      00 B0 07 64                  # volume
      00 0A 40                     # pan 8 x 8, running status
      00 90 3C 64                  # C4 on
      60 3C 00                     # C4 off before D4 on at the same time
      00 3E 5A                     # D4 on
      30 3E 00                     # D4 off
      00 FF 2F 00

      "MTrk" 00 00 00 22
      00 C1 7F                     # program 200 kept to 127
      00 B1 07 5A
      00 0A 7F                     # pan 16 x 8 kept to 127
      00 C1 0A                     # program 10
      81 10 E1 00 50               # pitch bend at 144
      00 91 45 7F                  # A4 on
      00 45 00                     # its off right after: duration 0
      A0 1E B1 07 7F               # volume 127 at 4270
      00 FF 2F 00)")));

  // The same events with absolute times, and with each note as one row of velocity and duration in
  // place of an on and an off. The bend is shown relative to its centre: 50 x 128 in hex terms is
  // 10240, less 8192 gives 2048.
  EXPECT_EQ(Read("song.SLG"), std::string(kSlgHeader) +
                                  "@Mtrk  1\r\n"
                                  "       0 @TXT MySong  \r\n"
                                  "       0 @BEAT  4/4\r\n"
                                  "       0 @TEMPO   120\r\n"
                                  "@END\r\n"
                                  "\r\n"
                                  "@Mtrk  2\r\n"
                                  "       0 @CH          1\r\n"
                                  "       0 PROG         5\r\n"
                                  "       0 CONT         7       100\r\n"
                                  "       0 CONT        10        64\r\n"
                                  "       0   C4       100        96\r\n"
                                  "      96   D4        90        48\r\n"
                                  "@END\r\n"
                                  "\r\n"
                                  "@Mtrk  3\r\n"
                                  "       0 @CH          2\r\n"
                                  "       0 PROG       127\r\n"
                                  "       0 CONT         7        90\r\n"
                                  "       0 CONT        10       127\r\n"
                                  "       0 PROG        10\r\n"
                                  "     144    ~      2048\r\n"
                                  "     144   A4       127         0\r\n"
                                  "    4270 CONT         7       127\r\n"
                                  "@END\r\n"
                                  "\r\n");
  // The exact list also shows that no temporary file stays behind.
  EXPECT_EQ(dir_.Files(), (Names{"song.EX", "song.MID", "song.SLG"}));
  EXPECT_EQ(Read("song.EX"), song.Bytes());
}

TEST_F(VortanTest, EmptySongImageGivesTheConductorTrackAlone) {
  SongCapture song;
  song.header.name = "Empty";
  song.header.tempo = "00";  // no tempo event
  song.image = HexBytes("F0 00 F2");
  song.framing.tag = 0x14;  // the block sequence ends at once
  Put("empty.EX", song.Bytes());
  ProgramResult result = Vortan({"empty"});
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out, "");
  // One chunk only, and no progress line, since no recorded track comes through. Tempo "00" leaves
  // out the 7-byte tempo event, so the length is 18 here against 1F in the song above. The name is
  // still filled up to 8 characters.
  EXPECT_EQ(HexDump(Read("empty.MID")), HexDump(HexBytes(R"(
      "MThd" 00 00 00 06  00 01  00 01  00 60
      "MTrk" 00 00 00 18
      00 FF 01 08 "Empty   "
      00 FF 58 04 04 02 18 08
      00 FF 2F 00)")));
  EXPECT_EQ(Read("empty.SLG"), std::string(kSlgHeader) +
                                   "@Mtrk  1\r\n"
                                   "       0 @TXT Empty   \r\n"
                                   "       0 @BEAT  4/4\r\n"
                                   "@END\r\n"
                                   "\r\n");
}

// The results go beside the capture, not into the working directory. The arguments after the first
// change nothing, not even "-h" in that place.
TEST_F(VortanTest, TakesTheFirstArgumentAsBaseNameWithItsDirectory) {
  ASSERT_EQ(mkdir((dir_ / "sub").c_str(), 0755), 0);
  SongCapture song;
  song.image = HexBytes("F0 00 C1 3C 64 F2");
  test::WriteFile(dir_ / "sub/song.EX", song.Bytes());
  ProgramResult result = Vortan({"sub/song", "other", "-h"});
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out, Line(1));
  // Files lists the folder's own entries without going down into "sub", so this shows that nothing
  // was put at the top.
  EXPECT_EQ(dir_.Files(), Names{"sub"});
  EXPECT_TRUE(test::FileExists(dir_ / "sub/song.MID"));
  EXPECT_TRUE(test::FileExists(dir_ / "sub/song.SLG"));
}

// A capture that is not found gives status 2 with its message on standard output; one of another
// kind gives status 1 with the message on standard error. The extension is added even to a name
// that has it, so "song.EX" does not find the file song.EX. Fifteen Q bytes are one short of the
// sixteenth, where the kind letter stands.
TEST_F(VortanTest, CaptureMissingOrOfAnotherKindCreatesNothing) {
  SongCapture patterns;
  patterns.kind = 'P';
  struct Case {
    std::vector<std::string> args;
    std::string capture;  // the file song.EX, if any
    std::string out, err;
    int exitStatus;
  } cases[] = {
      {{}, "", "SYSCAP File Not Found!\n", "", 2},
      {{"song"}, "", "SYSCAP File Not Found!\n", "", 2},
      {{"song.EX"}, TwoTrackSong().Bytes(), "SYSCAP File Not Found!\n", "", 2},
      {{"song"}, patterns.Bytes(), "", "song.EX is not a song capture\n", 1},
      {{"song"},
       std::string(15, 'Q'),
       "",
       "song.EX is not a song capture\n",
       1},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // An empty string means that no file is written, so this table cannot express a capture that
    // exists but has no bytes.
    if (!c.capture.empty()) test::WriteFile(dir / "song.EX", c.capture);
    ProgramResult result = test::RunProgram(VORTAN_PROGRAM, c.args, dir.path());
    std::string what = result.Describe();
    EXPECT_EQ(result.exitStatus, c.exitStatus) << what;
    EXPECT_EQ(result.out, c.out) << what;
    EXPECT_EQ(result.err, c.err) << what;
    EXPECT_EQ(dir.Files(), c.capture.empty() ? Names{} : Names{"song.EX"});
  }
}

// The image is stored as text, two hex digits to a byte, and one bad digit makes the whole byte
// zero: "3 " gives note 0, not 30 hex, and "g4" gives velocity 0, not 4. Each replacement is two
// characters long, so the text after it keeps its place. The note is still written, as C-1 with
// velocity 0 and duration 1.
TEST_F(VortanTest, NonHexDigitsStandForZeroBytes) {
  SongCapture song;
  song.image = HexBytes("F0 00 C1 3C 64 F2");
  std::string bytes = song.Bytes();
  bytes.replace(test::ImageByteTextOffset(3), 2, "3 ");  // note 0
  bytes.replace(test::ImageByteTextOffset(4), 2, "g4");  // velocity 0
  Put("song.EX", bytes);
  ProgramResult result = Vortan({"song"});
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_NE(Read("song.SLG").find("       0  C-1         0         1\r\n"),
            std::string::npos);
}

// The prefixes grow from case to case, so each run gets further into the capture before it fails.
// With 15 bytes the kind cannot be told, which is status 1; later cuts are read failures, status
// 100. Damaged blocks are noticed before any track is begun, hence the empty output. Only the last
// case has sound blocks and fails during a track, with its progress line left open.
TEST_F(VortanTest, MalformedCapturesEndWithTheirErrorAndLeaveOnlyTheCapture) {
  std::string whole = TwoTrackSong().Bytes();
  SongCapture endsInTrack;
  endsInTrack.image = HexBytes("F0 00 C1 3C 64");
  endsInTrack.framing.padding = 0x81;  // time codes up to the end, no F2
  struct Case {
    const char* fault;
    std::string capture;
    int exitStatus;
    std::string out;
    std::string errStart;
  } cases[] = {
      {"capture header cut", whole.substr(0, 15), 1, "", "song.EX is not"},
      {"song header cut", whole.substr(0, 40), 100, "", "Error 100: "},
      {"no first block tag", whole.substr(0, 62), 100, "", "Error 100: "},
      {"block text cut", whole.substr(0, 62 + 300), 100, "", "Error 100: "},
      {"block tail missing", whole.substr(0, 62 + 524), 100, "", "Error 100: "},
      {"closing byte missing", whole.substr(0, whole.size() - 1), 100, "",
       "Error 100: "},
      {"image ends inside a track", endsInTrack.Bytes(), 100,
       "Track2(CH 1) Convert[..Reading..",
       "Error 100: unexpected end of file reading song.$SG"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteFile(dir / "song.EX", c.capture);
    ProgramResult result =
        test::RunProgram(VORTAN_PROGRAM, {"song"}, dir.path());
    std::string what = std::string(c.fault) + ": " + result.Describe();
    EXPECT_EQ(result.exitStatus, c.exitStatus) << what;
    EXPECT_EQ(result.out, c.out) << what;
    EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart) << what;
    // Exactly one line end: the failure is reported once and no warning comes with it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
        << what;
    EXPECT_EQ(test::ReadFile(dir / "song.EX"), c.capture) << c.fault;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"song.EX"}) << c.fault;
  }
}

}  // namespace
}  // namespace vortan
