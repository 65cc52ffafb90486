#include "io/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/forwarding_folder.h"
#include "io/vortan_error.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/real_files_forwarded.h"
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
    EXPECT_TRUE(files[0].starts_with(".SONG.MID.")) << files[0];
    EXPECT_TRUE(IsStagedTemporaryName(files[0])) << files[0];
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

// Says that every new name is taken for its first `clashes` creations, as
// a folder full of leftovers whose names came up again would.
class ClashingFileSystem : public test::InMemoryFileSystem {
 public:
  explicit ClashingFileSystem(int clashes) : clashes_(clashes) {}
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    if (mode == OpenMode::kCreateNew && clashes_-- > 0)
      throw IoError(kFileExists, "cannot create", path);
    return InMemoryFileSystem::Open(path, mode);
  }

 private:
  int clashes_;
};

// A taken name is tried again under a fresh one; a folder that refuses
// every name gives an error number the programs report (access denied),
// not the number of the clash. Leftovers of earlier runs, whatever their
// names, are passed over and kept.
TEST(StagedFile, ANameClashIsTriedAgainAndAPersistentOneIsAnOrdinaryError) {
  ClashingFileSystem fewClashes(3);
  {
    StagedFile staged(fewClashes, "SONG.MID");
    WriteText(staged, "new");
    staged.Commit();
  }
  EXPECT_EQ(fewClashes.Snapshot(),
            (std::map<std::string, std::string>{{"SONG.MID", "new"}}));

  ClashingFileSystem everyName(1000);
  try {
    StagedFile staged(everyName, "SONG.MID");
    FAIL() << "created";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kAccessDenied);
    EXPECT_EQ(error.file(), "SONG.MID");
  }

  test::TempDir dir;
  const Names leftovers = {".SONG.MID.1-0.tmp", ".SONG.MID.1-1.tmp",
                           ".SONG.MID.0123456789abcdef.tmp"};
  for (const std::string& name : leftovers)
    test::WriteFile(dir / name, "someone else's");
  StagedFile first(RealFileSystem(), dir / "SONG.MID");
  StagedFile second(RealFileSystem(), dir / "SONG.MID");
  EXPECT_NE(second.temporaryPath(), first.temporaryPath());
  WriteText(second, "second");
  second.Commit();
  for (const std::string& name : leftovers)
    EXPECT_EQ(test::ReadFile(dir / name), "someone else's");
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "second");
}

TEST(StagedFile, TemporaryNamesAreToldFromOtherNamesWithCertainty) {
  for (const char* name :
       {".SONG.MID.0123456789abcdef.tmp", ".a.ffffffffffffffff.tmp",
        ".SONG.SLG.1-0.tmp", ".Normal.$LB.4711-12.tmp"})
    EXPECT_TRUE(IsStagedTemporaryName(name)) << name;
  for (const char* name :
       {"SONG.MID", ".SONG.MID", "SONG.MID.0123456789abcdef.tmp",
        ".SONG.MID.0123456789abcde.tmp", ".SONG.MID.0123456789ABCDEF.tmp",
        ".SONG.MID.1-.tmp", ".SONG.MID.-1.tmp", ".SONG.MID.x1-2.tmp",
        "..0123456789abcdef.tmp", ".SONG.MID.0123456789abcdef.tmp.EX",
        "notes.tmp", ".tmp"})
    EXPECT_FALSE(IsStagedTemporaryName(name)) << name;
}

TEST(StagedFile, FailuresNameTheResultAndLeaveNothing) {
  struct Case {
    test::FileOperation operation;
    int number;
  } cases[] = {
      {test::FileOperation::kCreate, kAccessDenied},
      {test::FileOperation::kWrite, kWriteFailure},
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

using Snapshot = std::map<std::string, std::string>;

void StageAndCommitPair(FileSystem& fs, const std::string& dir) {
  StagedFile midi(fs, dir + "SONG.MID");
  StagedFile text(fs, dir + "SONG.SLG");
  WriteText(midi, "new midi");
  WriteText(text, "new text");
  CommitAll({&midi, &text});
}

// When the second rename fails the first result is put back: the folder
// holds the earlier pair (or none, where there was none), and no copy kept
// on the way stays behind.
TEST(StagedFile, CommitAllPutsTheFirstBackWhenTheSecondRenameFails) {
  const Snapshot earlier = {{"SONG.MID", "old midi"}, {"SONG.SLG", "old text"}};
  for (const Snapshot& before :
       {earlier, Snapshot{}, Snapshot{*earlier.begin()}}) {
    SCOPED_TRACE(std::to_string(before.size()) + " earlier results");
    test::InMemoryFileSystem memory;
    for (const auto& [name, bytes] : before) memory.Put(name, bytes);
    test::FaultInjectingFileSystem fs(memory);
    fs.FailAt(test::FileOperation::kRename, 2, kAccessDenied);
    try {
      StageAndCommitPair(fs, "");
      ADD_FAILURE() << "committed";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kAccessDenied);
      EXPECT_EQ(error.file(), "SONG.SLG");
    }
    EXPECT_TRUE(fs.faultStruck());
    EXPECT_EQ(memory.Snapshot(), before);
  }
}

// The real folders, with a step to run just before an unnamed result takes
// a name (where a racing run would strike) and a switch that makes them
// unable to make unnamed files, as some file systems are.
class RealFoldersWithHook : public test::RealFilesForwarded {
 public:
  std::function<void(const std::string& name)> beforeNaming;
  bool unnamedFiles = true;

  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override;
};

class FolderWithHook : public ForwardingFolder {
 public:
  FolderWithHook(RealFoldersWithHook& fs, std::unique_ptr<Folder> inner)
      : ForwardingFolder(std::move(inner)), fs_(fs) {}

  std::unique_ptr<FileHandle> CreateUnnamed() override {
    return fs_.unnamedFiles ? ForwardingFolder::CreateUnnamed() : nullptr;
  }
  LinkResult NameUnnamed(FileHandle& file, const std::string& to) override {
    if (fs_.beforeNaming) fs_.beforeNaming(to);
    return ForwardingFolder::NameUnnamed(file, to);
  }

 private:
  RealFoldersWithHook& fs_;
};

std::unique_ptr<Folder> RealFoldersWithHook::OpenFolder(
    const std::string& dir) {
  return std::make_unique<FolderWithHook>(*this,
                                          RealFileSystem().OpenFolder(dir));
}

// Where the names are free, the results are made without names and linked
// into place: nothing shows in the folder before the commit, both results
// after it. A file system that cannot make unnamed files uses named
// temporaries, reached through the open folder as well.
TEST(StagedFile, FreeNamesAreTakenByLinkingUnnamedResults) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    test::TempDir dir;
    RealFoldersWithHook fs;
    fs.unnamedFiles = unnamed;
    StagedFile midi(fs, dir / "SONG.MID");
    StagedFile text(fs, dir / "SONG.SLG");
    WriteText(midi, std::string(200000, 'm'));  // beyond the buffer
    WriteText(text, "new text");
    EXPECT_EQ(dir.Files().size(), unnamed ? 0u : 2u);
    CommitAll({&midi, &text});
    EXPECT_EQ(dir.Files(), (Names{"SONG.MID", "SONG.SLG"}));
    EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), std::string(200000, 'm'));
    EXPECT_EQ(test::ReadFile(dir / "SONG.SLG"), "new text");
    struct stat info;
    ASSERT_EQ(stat((dir / "SONG.SLG").c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
  }
}

// A name free at the start but taken before the result lands (by a racing
// run, say) is replaced as an earlier result is: the last run's result
// stands, whole; a symbolic link is replaced itself, not its target; a
// directory is refused and the pair's first result taken away again.
TEST(StagedFile, ANameTakenMeanwhileIsReplacedAsAnEarlierFile) {
  enum class Taker { kFile, kDanglingLink, kDirectory };
  for (Taker taker : {Taker::kFile, Taker::kDanglingLink, Taker::kDirectory}) {
    SCOPED_TRACE(static_cast<int>(taker));
    test::TempDir dir;
    RealFoldersWithHook fs;
    fs.beforeNaming = [&](const std::string& name) {
      if (name != "SONG.SLG" || test::FileExists(dir / name)) return;
      const std::string path = dir / name;
      if (taker == Taker::kFile) {
        test::WriteFile(path, "racing text");
      } else if (taker == Taker::kDanglingLink) {
        ASSERT_EQ(symlink("NOWHERE.SLG", path.c_str()), 0);
      } else {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      }
    };
    bool committed = true;
    try {
      StageAndCommitPair(fs, dir.path() + "/");
    } catch (const IoError& error) {
      committed = false;
      EXPECT_EQ(error.number(), kAccessDenied);
      EXPECT_EQ(error.file(), dir / "SONG.SLG");
    }
    EXPECT_EQ(committed, taker != Taker::kDirectory);
    if (committed) {
      EXPECT_EQ(dir.Files(), (Names{"SONG.MID", "SONG.SLG"}));
      EXPECT_EQ(test::ReadFile(dir / "SONG.SLG"), "new text");
    } else {
      EXPECT_EQ(dir.Files(), Names{"SONG.SLG"});
    }
  }
}

// When the second result cannot take its name, the first, linked already,
// is taken away, unless a racing run's result has replaced it meanwhile.
TEST(StagedFile, ThePairsSecondLinkFailingTakesTheFirstAwayIfStillItsOwn) {
  for (bool raced : {false, true}) {
    SCOPED_TRACE(raced ? "raced" : "alone");
    test::TempDir dir;
    ASSERT_EQ(mkdir((dir / "text").c_str(), 0700), 0);
    RealFoldersWithHook fs;
    fs.beforeNaming = [&](const std::string& name) {
      if (name != "SONG.SLG") return;
      if (raced) {
        // As a racing run puts its result in place: by a rename.
        test::WriteFile(dir / "RACER", "racing midi");
        ASSERT_EQ(rename((dir / "RACER").c_str(), (dir / "SONG.MID").c_str()),
                  0);
      }
      // The second result's folder goes: its link cannot be made.
      ASSERT_EQ(rmdir((dir / "text").c_str()), 0);
    };
    StagedFile midi(fs, dir / "SONG.MID");
    StagedFile text(fs, dir / "text/SONG.SLG");
    WriteText(midi, "new midi");
    WriteText(text, "new text");
    try {
      CommitAll({&midi, &text});
      ADD_FAILURE() << "committed";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kFileNotFound);
      EXPECT_EQ(error.file(), dir / "text/SONG.SLG");
    }
    EXPECT_EQ(dir.Files(), raced ? Names{"SONG.MID"} : Names{});
    if (raced) {
      EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "racing midi");
    }
  }
}

// Runs body as an ordinary user in a child process; its exit status.
int AsOtherUser(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65533) != 0 || setuid(65533) != 0) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// In a folder that everyone may write to but where only a file's owner may
// replace it (/tmp, say), an earlier SONG.SLG of another user cannot be
// replaced once the new SONG.MID is in place: the old SONG.MID comes back.
TEST(StagedFile, CommitAllInAStickyFolderLeavesBothEarlierResults) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users";
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  test::WriteFile(dir / "SONG.SLG", "someone else's text");
  ASSERT_EQ(chown((dir / "SONG.SLG").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((dir / "SONG.SLG").c_str(), 0666), 0);
  int status = AsOtherUser([&] {
    test::WriteFile(dir / "SONG.MID", "my old midi");
    try {
      StageAndCommitPair(RealFileSystem(), dir.path() + "/");
    } catch (const IoError& error) {
      return error.number();
    }
    return 0;
  });
  EXPECT_EQ(status, kAccessDenied);
  EXPECT_EQ(dir.Files(), (Names{"SONG.MID", "SONG.SLG"}));
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "my old midi");
  EXPECT_EQ(test::ReadFile(dir / "SONG.SLG"), "someone else's text");
}

// A replacing result keeps the permission bits and owner the user gave the
// earlier one; other hard links of the earlier one keep its bytes.
TEST(StagedFile, AReplacedResultKeepsItsPermissionsAndOwner) {
  test::TempDir dir;
  test::WriteFile(dir / "SONG.MID", "old midi");
  test::WriteFile(dir / "SONG.SLG", "old text");
  ASSERT_EQ(chmod((dir / "SONG.MID").c_str(), 0600), 0);
  ASSERT_EQ(chmod((dir / "SONG.SLG").c_str(), 0664), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((dir / "SONG.SLG").c_str(), 65534, 65533), 0);
  }
  ASSERT_EQ(link((dir / "SONG.MID").c_str(), (dir / "KEPT.MID").c_str()), 0);

  StageAndCommitPair(RealFileSystem(), dir.path() + "/");

  struct stat midi, text;
  ASSERT_EQ(stat((dir / "SONG.MID").c_str(), &midi), 0);
  ASSERT_EQ(stat((dir / "SONG.SLG").c_str(), &text), 0);
  EXPECT_EQ(midi.st_mode & 07777, 0600u);
  EXPECT_EQ(text.st_mode & 07777, 0664u);
  if (root) {
    EXPECT_EQ(text.st_uid, 65534u);
    EXPECT_EQ(text.st_gid, 65533u);
  }
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "new midi");
  EXPECT_EQ(test::ReadFile(dir / "KEPT.MID"), "old midi");
  EXPECT_EQ(dir.Files(), (Names{"KEPT.MID", "SONG.MID", "SONG.SLG"}));
}

}  // namespace
}  // namespace vortan
