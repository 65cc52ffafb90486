// The real programs in unusual surroundings: closed or failing standard
// streams, FIFOs where files are expected, a capture broken by a text-mode
// transfer. Every run has a time limit, so a program that blocks fails the
// test instead of hanging it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/program_runner.h"
#include "tests/support/sample_song.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

constexpr int kTimeLimit = 20;

ProgramResult RunIn(const std::string& program,
                    const std::vector<std::string>& args, const TempDir& dir) {
  RunOptions options;
  options.workingDirectory = dir.path();
  options.timeoutSeconds = kTimeLimit;
  return RunProgram(program, args, options);
}

// Runs program through the shell with the redirection, e.g. ">&-".
ProgramResult RunRedirected(const std::string& program,
                            const std::string& argument,
                            const std::string& redirection,
                            const TempDir& dir) {
  return RunIn("/bin/sh",
               {"-c", "exec \"$0\" \"$1\" " + redirection, program, argument},
               dir);
}

SongCapture OneTrackSong() {
  SongCapture song;
  song.image = HexBytes("F0 00 C1 3C 64 F2");
  return song;
}

struct Results {
  std::string midi, text;
};

Results ConvertedNormally(const std::string& capture) {
  TempDir dir;
  WriteFile(dir / "song.EX", capture);
  ProgramResult run = RunIn(VORTAN_PROGRAM, {"song"}, dir);
  EXPECT_EQ(run.exitStatus, 0) << run.Describe();
  return {ReadFile(dir / "song.MID"), ReadFile(dir / "song.SLG")};
}

// With standard output closed, no file of the run may take its place: the
// progress must not end up in a result.
TEST(ProgramEnvironment, ClosedStandardStreamsAreNoPlaceForResults) {
  const std::string capture = OneTrackSong().Bytes();
  const Results expected = ConvertedNormally(capture);
  for (const char* redirection : {">&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    TempDir dir;
    WriteFile(dir / "song.EX", capture);
    ProgramResult run = RunRedirected(VORTAN_PROGRAM, "song", redirection, dir);
    EXPECT_EQ(run.exitStatus, 0) << run.Describe();
    EXPECT_EQ(dir.Files(), (Names{"song.EX", "song.MID", "song.SLG"}));
    EXPECT_EQ(HexDump(ReadFile(dir / "song.MID")), HexDump(expected.midi));
    EXPECT_EQ(ReadFile(dir / "song.SLG"), expected.text);
  }
}

// Both programs: a message that cannot be written is a write failure.
TEST(ProgramEnvironment, AFailingStandardOutputIsErrorHundredAndOne) {
  struct stat device;
  if (stat("/dev/full", &device) != 0) GTEST_SKIP() << "no /dev/full";
  for (const char* program : {VORTAN_PROGRAM, PATBANK_PROGRAM}) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult run = RunRedirected(program, "missing", ">/dev/full", dir);
    EXPECT_EQ(run.exitStatus, 101) << run.Describe();
    EXPECT_EQ(run.err, "Error 101: cannot write standard output\n");
    EXPECT_TRUE(dir.Files().empty());
  }
  // A song that converts: its progress cannot be shown, so no result is put
  // in place.
  TempDir dir;
  WriteFile(dir / "song.EX", OneTrackSong().Bytes());
  ProgramResult run = RunRedirected(VORTAN_PROGRAM, "song", ">/dev/full", dir);
  EXPECT_EQ(run.exitStatus, 101) << run.Describe();
  EXPECT_EQ(run.err, "Error 101: cannot write standard output\n");
  EXPECT_EQ(dir.Files(), Names{"song.EX"});
}

TEST(ProgramEnvironment, AFifoOrAFolderIsNoCapture) {
  for (bool fifo : {true, false}) {
    for (const char* program : {VORTAN_PROGRAM, PATBANK_PROGRAM}) {
      SCOPED_TRACE(std::string(program) + (fifo ? " fifo" : " folder"));
      TempDir dir;
      if (fifo) {
        ASSERT_EQ(mkfifo((dir / "song.EX").c_str(), 0600), 0);
      } else {
        ASSERT_EQ(mkdir((dir / "song.EX").c_str(), 0700), 0);
      }
      ProgramResult run = RunIn(program, {"song"}, dir);
      EXPECT_FALSE(run.timedOut);
      EXPECT_EQ(run.exitStatus, 2) << run.Describe();
      EXPECT_EQ(run.out, "SYSCAP File Not Found!\n");
      EXPECT_EQ(dir.Files(), Names{"song.EX"});
    }
  }
}

// A FIFO in place of a library is a missing library: the same run as
// without the file.
TEST(ProgramEnvironment, AFifoIsNoPatternLibrary) {
  auto runWith = [](bool fifo, Results& results) {
    TempDir dir;
    WriteFile(dir / "song.EX", SampleSongCapture());
    for (const auto& [name, bytes] : SampleLibraries())
      if (name != "Normal.$LB") WriteFile(dir / name, bytes);
    if (fifo) {
      EXPECT_EQ(mkfifo((dir / "Normal.$LB").c_str(), 0600), 0);
    }
    ProgramResult run = RunIn(VORTAN_PROGRAM, {"song"}, dir);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.Describe();
    results = {ReadFile(dir / "song.MID"), ReadFile(dir / "song.SLG")};
    return run;
  };
  Results missing, blocked;
  ProgramResult withoutFile = runWith(false, missing);
  ProgramResult withFifo = runWith(true, blocked);
  EXPECT_NE(withFifo.out.find("Pattern[Normal] Not Exist!\n"),
            std::string::npos)
      << withFifo.Describe();
  EXPECT_EQ(withFifo.out, withoutFile.out);
  EXPECT_EQ(HexDump(blocked.midi), HexDump(missing.midi));
  EXPECT_EQ(blocked.text, missing.text);
}

// A capture whose CR LF became LF on the way loses its block framing: it
// still converts (to the conductor track alone) but says why it is empty.
TEST(ProgramEnvironment, ACaptureWithoutSongDataWarns) {
  const std::string warning =
      "song.EX: warning: the capture holds no song data (a capture transferred "
      "in "
      "text mode, with CR LF turned into LF, gives this)\n";
  SongCapture song = OneTrackSong();
  song.skipped = std::string("\0\0\0\0\r\n", 6);
  std::string textMode = song.Bytes();
  textMode.erase(textMode.find("\r\n"), 1);
  SongCapture empty = OneTrackSong();
  empty.image.clear();
  struct Case {
    const char* what;
    std::string capture;
    std::string err;
  } cases[] = {
      {"binary transfer", song.Bytes(), ""},
      {"text-mode transfer", textMode, warning},
      {"empty song image", empty.Bytes(), warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "song.EX", c.capture);
    ProgramResult run = RunIn(VORTAN_PROGRAM, {"song"}, dir);
    EXPECT_EQ(run.exitStatus, 0) << run.Describe();
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out.empty(), !c.err.empty()) << run.out;
    EXPECT_EQ(dir.Files(), (Names{"song.EX", "song.MID", "song.SLG"}));
  }
}

}  // namespace
}  // namespace vortan::test
