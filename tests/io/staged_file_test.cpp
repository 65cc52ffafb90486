#include "io/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/vortan_error.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using Names = std::vector<std::string>;

void WriteText(StagedFile& file, std::string_view text) {
  file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(StagedFile, ReplacesTheFinalFileOnlyWhenCommitted) {
  test::TempDir dir;
  test::WriteFile(dir / "SONG.MID", "old");
  {
    StagedFile staged(RealFileSystem(), dir / "SONG.MID");
    WriteText(staged, "new result");
    // The temporary sits beside the result under a private name.
    Names files = dir.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(
        files[0].starts_with(".SONG.MID." + std::to_string(getpid()) + "-"))
        << files[0];
    EXPECT_TRUE(files[0].ends_with(".tmp"));
    EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "old");
    staged.Commit();
    EXPECT_TRUE(staged.committed());
  }
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "new result");
  EXPECT_EQ(dir.Files(), Names{"SONG.MID"});
}

TEST(StagedFile, WithoutCommitLeavesTheFolderAsItWas) {
  test::TempDir dir;
  test::WriteFile(dir / "SONG.SLG", "old");
  {
    StagedFile staged(RealFileSystem(), dir / "SONG.SLG");
    WriteText(staged, std::string(200000, 'x'));  // beyond the buffer
    StagedFile moved = std::move(staged);
    WriteText(moved, "more");
  }
  { StagedFile fresh(RealFileSystem(), dir / "NEW.MID"); }
  EXPECT_EQ(dir.Files(), Names{"SONG.SLG"});
  EXPECT_EQ(test::ReadFile(dir / "SONG.SLG"), "old");
}

// Two staged files of one process never share a name, and a leftover that
// happens to hold the next name is passed over, not overwritten.
TEST(StagedFile, TakesAFreshNameWhenTheNextOneIsTaken) {
  test::TempDir dir;
  StagedFile first(RealFileSystem(), dir / "SONG.MID");
  std::string name = first.temporaryPath();
  size_t dash = name.rfind('-');
  unsigned next = std::stoul(name.substr(dash + 1)) + 1;
  std::string leftover =
      name.substr(0, dash + 1) + std::to_string(next) + ".tmp";
  test::WriteFile(leftover, "someone else's");

  StagedFile second(RealFileSystem(), dir / "SONG.MID");
  EXPECT_NE(second.temporaryPath(), first.temporaryPath());
  EXPECT_NE(second.temporaryPath(), leftover);
  WriteText(second, "second");
  second.Commit();
  EXPECT_EQ(test::ReadFile(leftover), "someone else's");
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "second");
}

TEST(StagedFile, FailuresNameTheResultAndLeaveNothing) {
  struct Case {
    test::FileOperation operation;
    int number;
  } cases[] = {
      {test::FileOperation::kCreate, kAccessDenied},
      {test::FileOperation::kWrite, kWriteFailure},
      {test::FileOperation::kSync, kWriteFailure},
      {test::FileOperation::kClose, kWriteFailure},
      {test::FileOperation::kRename, kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::FileOperationName(c.operation));
    test::InMemoryFileSystem memory;
    memory.Put("SONG.MID", "old");
    test::FaultInjectingFileSystem fs(memory);
    fs.FailAt(c.operation, 1, c.number);
    try {
      StagedFile staged(fs, "SONG.MID");
      WriteText(staged, "new");
      staged.Commit();
      FAIL() << "no failure";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(error.file(), "SONG.MID");
    }
    EXPECT_TRUE(fs.faultStruck());
    EXPECT_EQ(memory.Snapshot(),
              (std::map<std::string, std::string>{{"SONG.MID", "old"}}));
  }
}

int RefusalNumber(const std::string& finalPath) {
  try {
    StagedFile staged(RealFileSystem(), finalPath);
  } catch (const IoError& error) {
    return error.file() == finalPath ? error.number() : -1;
  }
  return 0;
}

// What creating the result in place would refuse is refused before the
// run does any work: a folder in the way, and a result kept read-only
// (tried as an ordinary user, which root is not).
TEST(StagedFile, WhatMayNotBeReplacedIsRefusedAtOnce) {
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(mkdir((dir / "SONG.SLG").c_str(), 0700), 0);
  test::WriteFile(dir / "SONG.MID", "kept");
  ASSERT_EQ(chmod((dir / "SONG.MID").c_str(), 0444), 0);

  EXPECT_EQ(RefusalNumber(dir / "SONG.SLG"), kAccessDenied);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(RefusalNumber(dir / "SONG.MID"));
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kAccessDenied)
      << status;
  EXPECT_EQ(dir.Files(), (Names{"SONG.MID", "SONG.SLG"}));
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "kept");
}

// A full disk while the second result is finished replaces neither.
TEST(StagedFile, CommitAllReplacesNoneWhenOneCannotBeFinished) {
  test::InMemoryFileSystem memory;
  memory.Put("SONG.MID", "old midi");
  memory.Put("SONG.SLG", "old text");
  test::FaultInjectingFileSystem fs(memory);
  {
    StagedFile midi(fs, "SONG.MID");
    StagedFile text(fs, "SONG.SLG");
    WriteText(midi, "new midi");
    WriteText(text, "new text");
    fs.FailAt(test::FileOperation::kWrite, 2, kWriteFailure);
    EXPECT_THROW(CommitAll({&midi, &text}), IoError);
  }
  EXPECT_EQ(memory.Snapshot(),
            (std::map<std::string, std::string>{{"SONG.MID", "old midi"},
                                                {"SONG.SLG", "old text"}}));
  fs.Reset();
  StagedFile midi(fs, "SONG.MID");
  StagedFile text(fs, "SONG.SLG");
  WriteText(midi, "new midi");
  WriteText(text, "new text");
  CommitAll({&midi, &text});
  EXPECT_EQ(memory.Snapshot(),
            (std::map<std::string, std::string>{{"SONG.MID", "new midi"},
                                                {"SONG.SLG", "new text"}}));
}

}  // namespace
}  // namespace vortan
