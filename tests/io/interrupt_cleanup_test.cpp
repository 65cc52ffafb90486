#include "io/interrupt_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "io/staged_file.h"
#include "io/vortan_error.h"
#include "tests/support/real_files_forwarded.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

// Runs body in a child process and returns its wait status.
int InChild(const std::function<void()>& body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void WriteText(StagedFile& file, std::string_view text) {
  file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(InterruptCleanup, SignalRemovesTheTemporariesAndEndsTheProgramByIt) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    test::TempDir dir;
    test::WriteFile(dir / "SONG.MID", "old");
    int status = InChild([&] {
      InstallInterruptCleanup();
      // Relative names are kept as absolute ones.
      if (chdir(dir.path().c_str()) != 0) _exit(90);
      StagedFile midi(RealFileSystem(), "SONG.MID");
      StagedFile text(RealFileSystem(), "SONG.SLG");
      WriteText(midi, std::string(100000, 'm'));
      midi.Finish();
      if (chdir("/") != 0) _exit(91);
      raise(signalNumber);
      _exit(92);  // not reached
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"SONG.MID"});
    EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "old");
  }
}

TEST(InterruptCleanup, AnIgnoredSignalStaysIgnored) {
  test::TempDir dir;
  int status = InChild([&] {
    signal(SIGHUP, SIG_IGN);
    InstallInterruptCleanup();
    StagedFile midi(RealFileSystem(), dir / "SONG.MID");
    raise(SIGHUP);
    midi.Commit();
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"SONG.MID"});
}

// The real files, with an interrupt that strikes right after the first
// rename has put its result in place.
class InterruptedAfterFirstRename : public test::RealFilesForwarded {
 public:
  // Whole paths, as for a file system without open folders.
  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override {
    return FileSystem::OpenFolder(dir);
  }
  void Rename(const std::string& from, const std::string& to) override {
    RealFileSystem().Rename(from, to);
    if (!struck_) raise(SIGINT);
    struck_ = true;
  }

 private:
  bool struck_ = false;
};

// The renames of one run's results are one step for an interrupt: it takes
// effect after the last, never between two.
TEST(InterruptCleanup, AnInterruptDuringTheRenamesLandsEveryResult) {
  test::TempDir dir;
  test::WriteFile(dir / "SONG.MID", "old midi");
  test::WriteFile(dir / "SONG.SLG", "old text");
  int status = InChild([&] {
    InstallInterruptCleanup();
    InterruptedAfterFirstRename fs;
    StagedFile midi(fs, dir / "SONG.MID");
    StagedFile text(fs, dir / "SONG.SLG");
    WriteText(midi, "new midi");
    WriteText(text, "new text");
    CommitAll({&midi, &text});
    _exit(93);  // not reached: the held signal ends the program
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"SONG.MID", "SONG.SLG"}));
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "new midi");
  EXPECT_EQ(test::ReadFile(dir / "SONG.SLG"), "new text");
}

// With every slot taken a result cannot be staged safely, so it is not
// staged at all.
TEST(InterruptCleanup, AFullTableRefusesTheResultCleanly) {
  test::TempDir dir;
  std::vector<int> slots;
  for (int slot; (slot = RegisterTemporary(dir / "x")) >= 0;)
    slots.push_back(slot);
  EXPECT_EQ(slots.size(), static_cast<size_t>(kMaxTemporaries));
  try {
    StagedFile staged(RealFileSystem(), dir / "SONG.MID");
    ADD_FAILURE() << "staged without a cleanup slot";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kTooManyOpenFiles);
  }
  EXPECT_TRUE(dir.Files().empty());
  for (int slot : slots) UnregisterTemporary(slot);
  StagedFile staged(RealFileSystem(), dir / "SONG.MID");
  staged.Commit();
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"SONG.MID"});
}

}  // namespace
}  // namespace vortan
