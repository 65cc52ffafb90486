// The Windows programs under Wine against the programs built here: the same
// inputs in two fresh directories, one run of each build in each. The exit
// statuses, what they print (CR LF read as LF) and every file they leave
// behind must be the same, byte for byte.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/maximal_song.h"
#include "capture/section_kind.h"
#include "tests/support/program_runner.h"
#include "tests/support/sample_song.h"
#include "tests/support/temp_dir.h"
#include "tests/wine/windows_paths.h"

namespace vortan::test {
namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

struct ProgramRun {
  std::string program;  // the Linux build's path
  std::vector<std::string> args;
  // The Windows program's arguments where they differ; "@" stands for the
  // directory of the run, as a Windows path.
  std::vector<std::string> windowsArgs = {};
};

struct Case {
  std::string name;
  Files files;
  std::vector<std::string> directories;  // created before the runs
  std::vector<ProgramRun> runs;
  std::vector<int> exitStatuses;  // of the runs, in order
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> WindowsArgs(const ProgramRun& run,
                                     const TempDir& dir) {
  if (run.windowsArgs.empty()) return run.args;
  std::vector<std::string> args = run.windowsArgs;
  for (std::string& arg : args) {
    if (size_t at = arg.find('@'); at != std::string::npos)
      arg.replace(at, 1, WindowsPath(dir.path()));
  }
  return args;
}

// Every file below dir, by its path relative to dir.
Files Contents(const std::string& dir, const std::string& prefix = "") {
  Files contents;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = prefix + entry.path().filename().string();
    if (entry.is_directory()) {
      contents[name + "/"] = "";
      contents.merge(Contents(entry.path().string(), name + "/"));
    } else {
      contents[name] = ReadFile(entry.path().string());
    }
  }
  return contents;
}

Files DemoInputs() {
  TempDir dir;
  ProgramResult made = RunNative(MAKE_DEMO_PROGRAM, {dir.path()}, {});
  EXPECT_EQ(made.exitStatus, 0) << made.Describe();
  return Contents(dir.path());
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  std::vector<ProgramRun> demo;
  for (std::string_view section : kSectionNames)
    demo.push_back({PATBANK_PROGRAM, {std::string(section)}});
  demo.push_back({VORTAN_PROGRAM, {"DEMO"}});
  cases.push_back({"Demo", DemoInputs(), {}, demo, std::vector<int>(8, 0)});

  Files sample = SampleLibraries();
  sample["SONG.EX"] = SampleSongCapture();
  cases.push_back(
      {"SampleSong", sample, {}, {{VORTAN_PROGRAM, {"SONG"}}}, {0}});

  bench::GeneratedSong generated = bench::GenerateSong(bench::ScaledShape(40));
  Files song = generated.libraries;
  song["BIG.EX"] = generated.capture;
  cases.push_back(
      {"GeneratedSong", song, {}, {{VORTAN_PROGRAM, {"BIG"}}}, {0}});

  // The capture in a folder, its extension in lower case, reached through
  // an absolute path with a drive letter and backslashes on Windows.
  Files nested;
  nested["sub/SONG.ex"] = SampleSongCapture();
  cases.push_back({"PathWithDriveLetterAndOtherCase",
                   nested,
                   {"sub"},
                   {{VORTAN_PROGRAM, {"sub/SONG"}, {"@\\sub\\SONG"}}},
                   {0}});

  Files truncated = SampleLibraries();
  truncated["SONG.EX"] = SampleSongCapture().substr(0, 62 + 300);
  cases.push_back(
      {"TruncatedCapture", truncated, {}, {{VORTAN_PROGRAM, {"SONG"}}}, {100}});

  cases.push_back({"ResultThatCannotBeCreated",
                   sample,
                   {"SONG.SLG"},
                   {{VORTAN_PROGRAM, {"SONG"}}},
                   {5}});

  cases.push_back(
      {"MissingCapture", {}, {}, {{VORTAN_PROGRAM, {"SONG"}}}, {2}});

  Files patterns = DemoInputs();
  patterns["Normal.EX"].resize(700);
  cases.push_back({"TruncatedPatternCapture",
                   patterns,
                   {},
                   {{PATBANK_PROGRAM, {"Normal"}}},
                   {100}});
  return cases;
}

class WindowsBuild : public testing::TestWithParam<Case> {};

TEST_P(WindowsBuild, LeavesWhatTheLinuxBuildLeaves) {
  const Case& c = GetParam();
  TempDir onLinux, onWindows;
  for (const TempDir* dir : {&onLinux, &onWindows}) {
    for (const std::string& name : c.directories)
      ASSERT_EQ(mkdir((*dir / name).c_str(), 0755), 0);
    for (const auto& [name, bytes] : c.files) WriteFile(*dir / name, bytes);
  }
  RunOptions inLinux, inWindows;
  inLinux.workingDirectory = onLinux.path();
  inWindows.workingDirectory = onWindows.path();
  inLinux.timeoutSeconds = inWindows.timeoutSeconds = 300;

  ASSERT_EQ(c.runs.size(), c.exitStatuses.size());
  for (size_t i = 0; i < c.runs.size(); ++i) {
    const ProgramRun& run = c.runs[i];
    ProgramResult expected = RunNative(run.program, run.args, inLinux);
    ProgramResult got = RunUnderWine(WindowsProgram(run.program),
                                     WindowsArgs(run, onWindows), inWindows);
    SCOPED_TRACE(run.program + " " + (run.args.empty() ? "" : run.args[0]));
    EXPECT_EQ(expected.exitStatus, c.exitStatuses[i]) << expected.Describe();
    EXPECT_EQ(got.exitStatus, expected.exitStatus) << got.Describe();
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.err, expected.err);
  }
  const Files expected = Contents(onLinux.path());
  const Files got = Contents(onWindows.path());
  ASSERT_EQ(got.size(), expected.size());
  for (auto e = expected.begin(), g = got.begin(); e != expected.end();
       ++e, ++g) {
    EXPECT_EQ(g->first, e->first);
    EXPECT_TRUE(g->second == e->second) << e->first << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, WindowsBuild, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vortan::test
