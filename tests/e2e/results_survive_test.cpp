// The real vortan program never costs the user an earlier result: a run
// that fails or is interrupted leaves the folder exactly as it was, and two
// runs of one base in one folder each land complete results.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/program_runner.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

using Folder = std::map<std::string, std::string>;  // name -> bytes

constexpr int kTimeLimit = 30;

// Every file of the folder with its bytes (a folder inside as "/").
Folder Contents(const TempDir& dir) {
  Folder folder;
  for (const std::string& name : dir.Files()) {
    struct stat info;
    bool isFile =
        stat((dir / name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    folder[name] = isFile ? ReadFile(dir / name) : "/";
  }
  return folder;
}

// How after differs from before, one line per file ("" when alike), so a
// failure names the files rather than dumping their bytes.
std::string Changes(const Folder& before, const Folder& after) {
  std::string changes;
  for (const auto& [name, bytes] : after) {
    auto earlier = before.find(name);
    if (earlier == before.end())
      changes += name + " appeared\n";
    else if (earlier->second != bytes)
      changes += name + " changed from " +
                 std::to_string(earlier->second.size()) + " to " +
                 std::to_string(bytes.size()) + " bytes\n";
  }
  for (const auto& [name, bytes] : before)
    if (after.count(name) == 0) changes += name + " is gone\n";
  return changes;
}

ProgramResult Vortan(const TempDir& dir, int signalWhenOutputFull = 0) {
  RunOptions options;
  options.workingDirectory = dir.path();
  options.timeoutSeconds = kTimeLimit;
  options.signalWhenOutputFull = signalWhenOutputFull;
  return RunProgram(VORTAN_PROGRAM, {"song"}, options);
}

// A song of many short recorded tracks: its progress fills more than a
// page, one line per track.
std::string LongSong() {
  SongCapture song;
  for (int track = 0; track < 150; ++track)
    song.image += HexBytes("F0 00 C1 3C 64 A0 30 C1 3E 50 F2");
  return song.Bytes();
}

// What the user had before the run.
void PutEarlierFiles(const TempDir& dir) {
  WriteFile(dir / "song.MID", "an earlier MIDI file");
  WriteFile(dir / "song.SLG", "an earlier text form\r\n");
  WriteFile(dir / "notes.txt", "the user's own file\n");
}

TEST(ResultsSurvive, AFailedRunLeavesTheFolderAsItWas) {
  const std::string whole = LongSong();
  struct Case {
    const char* fault;
    std::string capture;
    const char* folderInTheWay;  // a folder in place of this result
    int exitStatus;
  } cases[] = {
      {"capture cut short", whole.substr(0, whole.size() - 100), nullptr, 100},
      {"text result cannot be created", whole, "song.SLG", 5},
      {"MIDI result cannot be created", whole, "song.MID", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    WriteFile(dir / "song.EX", c.capture);
    PutEarlierFiles(dir);
    if (c.folderInTheWay) {
      std::filesystem::remove(dir / c.folderInTheWay);
      ASSERT_EQ(mkdir((dir / c.folderInTheWay).c_str(), 0700), 0);
    }
    const Folder before = Contents(dir);

    ProgramResult run = Vortan(dir);

    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.Describe();
    EXPECT_EQ(run.err.rfind("Error " + std::to_string(c.exitStatus) + ": ", 0),
              0u)
        << run.Describe();
    EXPECT_EQ(Changes(before, Contents(dir)), "");
  }
}

TEST(ResultsSurvive, AFullDiskLeavesTheFolderAsItWas) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system";
  const TempDir& dir = disk.dir();
  WriteFile(dir / "song.EX", LongSong());
  PutEarlierFiles(dir);
  disk.Fill("filler");
  const Folder before = Contents(dir);

  ProgramResult run = Vortan(dir);

  EXPECT_EQ(run.exitStatus, 101) << run.Describe();
  EXPECT_EQ(run.err.rfind("Error 101: ", 0), 0u) << run.Describe();
  EXPECT_EQ(Changes(before, Contents(dir)), "");
}

// The run is stopped while its progress output is held: in mid-run, with
// its results not yet in place.
TEST(ResultsSurvive, AnInterruptedRunLeavesTheFolderAsItWas) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    TempDir dir;
    WriteFile(dir / "song.EX", LongSong());
    PutEarlierFiles(dir);
    const Folder before = Contents(dir);

    ProgramResult run = Vortan(dir, signalNumber);

    EXPECT_EQ(run.signal, signalNumber) << run.Describe();
    EXPECT_EQ(Changes(before, Contents(dir)), "");
  }
}

// A current folder whose path leaves no room for a longer name than the
// results' own still takes the results: their temporaries are reached
// through the open folder, not by their whole paths.
TEST(ResultsSurvive, TheDepthOfTheFolderDoesNotMatter) {
  TempDir top;
  std::string deep = top.path();
  while (deep.size() < 4080) {
    deep += '/';
    deep.append(std::min<size_t>(200, 4080 - deep.size()), 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep.size();
  }
  WriteFile(deep + "/s.EX", LongSong());
  RunOptions options;
  options.workingDirectory = deep;
  options.timeoutSeconds = kTimeLimit;
  ProgramResult run = RunProgram(VORTAN_PROGRAM, {"s"}, options);
  EXPECT_EQ(run.exitStatus, 0) << run.Describe();
  EXPECT_TRUE(FileExists(deep + "/s.MID"));
  EXPECT_TRUE(FileExists(deep + "/s.SLG"));
}

TEST(ResultsSurvive, TwoRunsOfOneBaseInOneFolderBothLandCompleteResults) {
  const std::string capture = LongSong();
  TempDir alone;
  WriteFile(alone / "song.EX", capture);
  ASSERT_EQ(Vortan(alone).exitStatus, 0);
  const Folder expected = Contents(alone);

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    WriteFile(dir / "song.EX", capture);
    PutEarlierFiles(dir);
    std::remove((dir / "notes.txt").c_str());
    auto first = std::async(std::launch::async, [&] { return Vortan(dir); });
    auto second = std::async(std::launch::async, [&] { return Vortan(dir); });
    ProgramResult a = first.get(), b = second.get();
    EXPECT_EQ(a.exitStatus, 0) << a.Describe();
    EXPECT_EQ(b.exitStatus, 0) << b.Describe();
    EXPECT_EQ(Changes(expected, Contents(dir)), "");
  }
}

}  // namespace
}  // namespace vortan::test
