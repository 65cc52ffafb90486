// Failing file operations during a conversion of the sample song: each
// fault at each operation of the run gives the outcome a user relies on and
// leaves every file the user had intact, except the results it overwrites.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "sample_run.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/fault_plan.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The name the user knows: the result for the private temporary of a
// result (".song.MID.<random>.tmp"), any other path as it is.
std::string UserPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (path.compare(name, 1, ".") != 0 || !EndsWith(path, ".tmp")) return path;
  size_t stamp = path.find_last_of('.', path.size() - 5);
  return path.substr(0, name) + path.substr(name + 1, stamp - name - 1);
}

TEST(ConversionFaults, EveryFaultAtEveryFileOperation) {
  const Files files = SampleRunFiles();
  InMemoryFileSystem cleanFiles = FileSystemWith(files);
  FaultInjectingFileSystem cleanRun(cleanFiles);
  ConversionOutcome clean = ConvertCatchingErrors(cleanRun, kSongBase, "");
  ASSERT_EQ(clean.result, ConversionResult::kConverted) << clean.Describe();
  const FileSnapshot cleanAfter = cleanFiles.Snapshot();
  const std::vector<PlannedFault> plan = PlanFaults(cleanRun.operations());
  ASSERT_GT(plan.size(), 40u);

  for (const PlannedFault& fault : plan) {
    SCOPED_TRACE(fault.Describe());
    InMemoryFileSystem fs = FileSystemWith(files);
    FaultInjectingFileSystem faulty(fs);
    fault.InjectInto(faulty);
    FileSnapshot before = fs.Snapshot();
    ConversionOutcome outcome = ConvertCatchingErrors(faulty, kSongBase, "");
    FileSnapshot after = fs.Snapshot();
    const std::string path = UserPath(fault.at.path);
    // In a clean run the only temporary removed is the copy of an earlier
    // result kept to be put back. Once both results landed, a copy that
    // cannot be removed stays as a leftover (vort clean removes those).
    const bool keptCopy =
        fault.at.operation == FileOperation::kRemove && path != fault.at.path;
    if (keptCopy) {
      std::erase_if(after, [](const auto& file) {
        return UserPath(file.first) != file.first;
      });
    }
    for (const std::string& problem :
         ConversionProblems(outcome, before, after, kSongBase))
      ADD_FAILURE() << problem;
    ASSERT_TRUE(faulty.faultStruck()) << "the run took another course";
    EXPECT_EQ(UserPath(faulty.faultStruck()->path), path);

    if (fault.probe || fault.atEnd || keptCopy) {
      EXPECT_EQ(outcome.result, ConversionResult::kConverted)
          << outcome.Describe();
      EXPECT_EQ(outcome.progress, clean.progress);
      EXPECT_EQ(after, cleanAfter);
    } else if (fault.at.operation == FileOperation::kOpen &&
               path == "song.EX") {
      EXPECT_EQ(outcome.result, ConversionResult::kCaptureNotFound)
          << outcome.Describe();
      EXPECT_EQ(outcome.progress, "SYSCAP File Not Found!\n");
    } else if (fault.at.operation == FileOperation::kOpen &&
               EndsWith(path, ".$LB")) {
      EXPECT_EQ(outcome.result, ConversionResult::kConverted)
          << outcome.Describe();
      std::string section = path.substr(0, path.size() - 4);
      EXPECT_NE(outcome.progress.find("Pattern[" + section + "] Not Exist!\n"),
                std::string::npos)
          << outcome.progress;
    } else if (fault.endFile && fault.firstReadOf && path == "song.EX") {
      // The capture seems to end before its header is complete.
      EXPECT_EQ(outcome.result, ConversionResult::kNotSongCapture)
          << outcome.Describe();
    } else {
      EXPECT_FALSE(outcome.result) << "the failure was not reported";
      EXPECT_EQ(outcome.errorNumber, fault.number) << outcome.Describe();
      EXPECT_NE(outcome.errorMessage.find(path), std::string::npos)
          << outcome.errorMessage;
    }
  }
}

// The files of a directory on disk, by name.
Files FilesIn(const TempDir& dir) {
  Files files;
  for (const std::string& name : dir.Files())
    files[name] = ReadFile(dir / name);
  return files;
}

// The files in memory under the directory's path, by name.
Files FilesIn(const InMemoryFileSystem& fs, const TempDir& dir) {
  Files files;
  const std::string prefix = dir.path().substr(1) + "/";
  for (const auto& [path, bytes] : fs.Snapshot())
    if (path.rfind(prefix, 0) == 0) files[path.substr(prefix.size())] = bytes;
  return files;
}

// The same faults injected into the operating system's files give what they
// give in memory: the in-memory runs above stand for real ones.
TEST(ConversionFaults, RealFilesFailAsFilesInMemoryDo) {
  TempDir dir;
  const Files files = SampleRunFiles();
  const std::string base = dir / kSongBase;
  auto inMemory = [&] {
    InMemoryFileSystem fs;
    for (const auto& [name, bytes] : files) fs.Put(dir / name, bytes);
    return fs;
  };
  InMemoryFileSystem cleanFiles = inMemory();
  FaultInjectingFileSystem cleanRun(cleanFiles);
  ConvertCatchingErrors(cleanRun, base, dir.path());
  const std::vector<PlannedFault> plan = PlanFaults(cleanRun.operations());
  ASSERT_GT(plan.size(), 40u);

  for (size_t i = 0; i < plan.size(); i += 4) {
    SCOPED_TRACE(plan[i].Describe());
    InMemoryFileSystem memoryFiles = inMemory();
    FaultInjectingFileSystem memory(memoryFiles);
    plan[i].InjectInto(memory);
    ConversionOutcome expected =
        ConvertCatchingErrors(memory, base, dir.path());

    for (const std::string& name : dir.Files())
      std::filesystem::remove_all(dir / name);
    for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
    FaultInjectingFileSystem real;
    plan[i].InjectInto(real);
    ConversionOutcome outcome = ConvertCatchingErrors(real, base, dir.path());

    EXPECT_EQ(outcome.Describe(), expected.Describe());
    EXPECT_EQ(outcome.warnings, expected.warnings);
    EXPECT_EQ(FilesIn(dir), FilesIn(memoryFiles, dir));
  }
}

// The real program on a full disk (a file size limit, with the signal that
// would end the program ignored, so its writes fail as on a full disk) and
// with a directory where a result belongs: the numbered report naming the
// result, the number as exit status, and the folder exactly as it was, the
// earlier results included.
TEST(ConversionFaults, RealProgramOnAFullDiskOrBlockedLeavesTheFolderAsItWas) {
  struct Case {
    const char* label;
    const char* limit;    // shell commands run before the program
    const char* blocked;  // a directory made in the way, or ""
    int status;
  };
  for (const Case& c :
       {Case{"full disk", "trap '' XFSZ; ulimit -f 1;", "", 101},
        Case{"directory in the way", "", "song.MID", 5}}) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    Files files = SampleRunFiles();
    if (*c.blocked) {
      files.erase(c.blocked);
      ASSERT_EQ(mkdir((dir / c.blocked).c_str(), 0755), 0);
    }
    for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
    const std::vector<std::string> before = dir.Files();
    ProgramResult run = RunProgram(
        "/bin/sh",
        {"-c", std::string(c.limit) + " exec \"$0\" song", VORTAN_PROGRAM},
        dir.path());
    EXPECT_EQ(run.exitStatus, c.status) << run.Describe();
    EXPECT_EQ(run.err.rfind("Error " + std::to_string(c.status) + ": ", 0), 0u)
        << run.Describe();
    EXPECT_NE(run.err.find("song.MID"), std::string::npos) << run.Describe();
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
        << run.Describe();
    EXPECT_EQ(dir.Files(), before);
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(ReadFile(dir / name), bytes) << name;
  }
}

}  // namespace
}  // namespace vortan::test
