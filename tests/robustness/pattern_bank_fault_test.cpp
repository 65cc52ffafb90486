// Failing file operations while the pattern library builder runs: each
// fault at each operation gives its exit status and a one-line
// report, and leaves the capture and the user's other files intact.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/conversion_check.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/fault_plan.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/program_runner.h"
#include "tests/support/sample_song.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"
#include "tools/patbank/patbank_program.h"

namespace vortan::test {
namespace {

struct BankRun {
  int status;
  RecordingConsole console;
};

BankRun RunPatternBank(FileSystem& fs) {
  BankRun run;
  run.status = RunPatbank(fs, run.console, "pats");
  return run;
}

std::map<std::string, std::string> BankFiles() {
  // Patterns spread over three blocks, so that reads and writes repeat.
  std::vector<SamplePattern> patterns = SamplePatterns("Normal");
  for (uint8_t n = 2; n < 12; ++n) {
    SamplePattern copy = SamplePatterns("Fill1").front();
    copy.number = n;
    patterns.push_back(copy);
  }
  return {{"pats.EX", PatternCapture(PatternDump(patterns))},
          {"pats.$LB", "an earlier library"},
          {"notes.txt", "the user's own file\n"}};
}

InMemoryFileSystem FilesOf(const std::map<std::string, std::string>& files) {
  InMemoryFileSystem fs;
  for (const auto& [name, bytes] : files) fs.Put(name, bytes);
  return fs;
}

TEST(PatternBankFaults, EveryFaultAtEveryFileOperation) {
  const auto files = BankFiles();
  InMemoryFileSystem cleanFiles = FilesOf(files);
  FaultInjectingFileSystem cleanRun(cleanFiles);
  BankRun clean = RunPatternBank(cleanRun);
  ASSERT_EQ(clean.status, 0) << clean.console.progress;
  const auto cleanAfter = cleanFiles.Snapshot();
  const std::vector<PlannedFault> plan = PlanFaults(cleanRun.operations());
  ASSERT_GT(plan.size(), 10u);

  for (const PlannedFault& fault : plan) {
    SCOPED_TRACE(fault.Describe());
    InMemoryFileSystem fs = FilesOf(files);
    FaultInjectingFileSystem faulty(fs);
    fault.InjectInto(faulty);
    BankRun run = RunPatternBank(faulty);
    ASSERT_TRUE(faulty.faultStruck()) << "the run took another course";
    EXPECT_EQ(fs.Contents("pats.EX"), files.at("pats.EX"));
    EXPECT_EQ(fs.Contents("notes.txt"), files.at("notes.txt"));

    const std::string& path = fault.at.path;
    if (fault.probe || fault.atEnd) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(fs.Snapshot(), cleanAfter);
    } else if (fault.at.operation == FileOperation::kOpen &&
               path == "pats.EX") {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.console.progress, "SYSCAP File Not Found!\n");
    } else if (fault.endFile && fault.firstReadOf && path == "pats.EX") {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.console.progress, "Not All Pattern File!\n");
      EXPECT_EQ(fs.Contents("pats.$LB"), files.at("pats.$LB"));
    } else {
      EXPECT_EQ(run.status, fault.number) << run.console.progress;
      ASSERT_EQ(run.console.warnings.size(), 1u);
      const std::string& report = run.console.warnings[0];
      EXPECT_EQ(report.rfind("Error " + std::to_string(fault.number) + ": ", 0),
                0u)
          << report;
      // A failure on the library's temporary names the library.
      std::string named = path.ends_with(".tmp") ? "pats.$LB" : path;
      EXPECT_NE(report.find(named), std::string::npos) << report;
      EXPECT_EQ(report.find('\n'), std::string::npos) << report;
    }
    // Whatever failed, the folder holds what it held before.
    if (run.status != 0) {
      EXPECT_EQ(fs.Snapshot(), FilesOf(files).Snapshot());
    }
  }
}

// The real program on a full disk: the numbered report and status, and the
// folder exactly as it was, the earlier library included.
TEST(PatternBankFaults, RealProgramOnAFullDiskLeavesTheFolderAsItWas) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system";
  const TempDir& dir = disk.dir();
  const auto files = BankFiles();
  for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
  disk.Fill("filler");
  const std::vector<std::string> before = dir.Files();

  ProgramResult run = RunProgram(PATBANK_PROGRAM, {"pats"}, dir.path());

  EXPECT_EQ(run.exitStatus, 101) << run.Describe();
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Error 101: ", 0), 0u) << run.Describe();
  EXPECT_NE(run.err.find("pats.$LB"), std::string::npos) << run.Describe();
  EXPECT_EQ(dir.Files(), before);
  for (const auto& [name, bytes] : files)
    EXPECT_EQ(ReadFile(dir / name), bytes) << name;
}

}  // namespace
}  // namespace vortan::test
