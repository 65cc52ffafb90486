#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/vortan_error.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::ErrorNumberOf;

// Anything but a regular file is "not found" for reading (and no file for
// OpenIfPresent), and opening it returns at once: a FIFO without a writer would
// otherwise block forever (the test would then hang rather than fail; ctest's
// timeout catches it).
TEST(RealFileSystem, ReadingSomethingOtherThanARegularFileIsNotFound) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.EX").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir / "folder.EX").c_str(), 0700), 0);
  FileSystem& fs = RealFileSystem();
  for (std::string path :
       {dir / "pipe.EX", dir / "folder.EX", std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Open(path, OpenMode::kRead); }),
              kFileNotFound);
    EXPECT_EQ(fs.OpenIfPresent(path), nullptr);
  }
  EXPECT_EQ(fs.OpenIfPresent(dir / "missing.EX"), nullptr);
  test::WriteFile(dir / "song.EX", "s");
  EXPECT_NE(fs.OpenIfPresent(dir / "song.EX"), nullptr);
}

// The error number of opening path for reading, asked by a child process
// that runs as an ordinary user (root reads whatever it likes).
int ReadingErrorAsOrdinaryUser(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(ErrorNumberOf([&] { RealFileSystem().Open(path, OpenMode::kRead); }));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without permission to read it, a FIFO or a folder is still "not found";
// only a regular file is "access denied".
TEST(RealFileSystem, WhatMayNotBeReadKeepsItsErrorNumber) {
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.EX").c_str(), 0), 0);
  ASSERT_EQ(mkdir((dir / "folder.EX").c_str(), 0), 0);
  test::WriteFile(dir / "song.EX", "s");
  ASSERT_EQ(chmod((dir / "song.EX").c_str(), 0), 0);
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"pipe.EX", kFileNotFound},
      {"folder.EX", kFileNotFound},
      {"song.EX", kAccessDenied},
      {"missing.EX", kFileNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadingErrorAsOrdinaryUser(dir / c.name), c.number);
  }
}

TEST(RealFileSystem, CreateNewRefusesEveryExistingName) {
  test::TempDir dir;
  test::WriteFile(dir / "taken", "old");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "link").c_str()), 0);
  FileSystem& fs = RealFileSystem();
  for (const char* name : {"taken", "pipe", "link"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Open(dir / name, OpenMode::kCreateNew); }),
              kFileExists);
  }
  EXPECT_EQ(test::ReadFile(dir / "taken"), "old");
  EXPECT_FALSE(test::FileExists(dir / "nowhere"));

  BinaryFile fresh = BinaryFile::CreateNew(fs, dir / "fresh");
  fresh.Write("new");
  fresh.Close();
  EXPECT_EQ(test::ReadFile(dir / "fresh"), "new");
}

TEST(RealFileSystem, RenameReplacesTheTargetAndReportsFailures) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  test::WriteFile(dir / "new", "new bytes");
  test::WriteFile(dir / "SONG.MID", "old bytes");
  // A reader of the old file keeps reading the old bytes.
  BinaryFile reader = BinaryFile::OpenForReading(fs, dir / "SONG.MID");
  fs.Rename(dir / "new", dir / "SONG.MID");
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "new bytes");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"SONG.MID"});
  uint8_t first;
  reader.Read(&first, 1);
  EXPECT_EQ(first, 'o');

  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir / "folder/inside").c_str(), 0700), 0);
  struct Case {
    std::string from, to;
    int number;
  } cases[] = {
      {dir / "missing", dir / "x", kFileNotFound},
      {dir / "SONG.MID", dir / "no/such/x", kPathNotFound},
      {dir / "SONG.MID", dir / "folder", kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Rename(c.from, c.to); }), c.number);
  }
  EXPECT_EQ(test::ReadFile(dir / "SONG.MID"), "new bytes");
}

// A folder's rename replaces whatever holds the name, in one step, and
// never waits on it: a FIFO without a writer, a symbolic link (replaced
// itself, its target kept), a file.
TEST(RealFileSystem, AFolderRenameReplacesAnyKindOfEntryAtOnce) {
  test::TempDir dir;
  test::WriteFile(dir / "kept", "target");
  test::WriteFile(dir / "file", "old");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("kept", (dir / "link").c_str()), 0);
  std::unique_ptr<Folder> folder = RealFileSystem().OpenFolder(dir.path());
  for (const char* name : {"pipe", "link", "file", "absent"}) {
    SCOPED_TRACE(name);
    test::WriteFile(dir / "new", name);
    folder->Rename("new", name);
    struct stat info;
    ASSERT_EQ(lstat((dir / name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(test::ReadFile(dir / name), name);
  }
  EXPECT_EQ(test::ReadFile(dir / "kept"), "target");
  EXPECT_EQ(ErrorNumberOf([&] { folder->Rename("new", "x"); }), kFileNotFound);
}

// A second name for a result kept while a run puts its files in place:
// every outcome is a result, not an exception.
TEST(RealFileSystem, AFolderTellsWhatALinkDid) {
  test::TempDir dir;
  test::WriteFile(dir / "song.MID", "m");
  test::WriteFile(dir / "taken", "t");
  std::unique_ptr<Folder> folder = RealFileSystem().OpenFolder(dir.path());
  EXPECT_EQ(folder->Link("song.MID", "kept"), LinkResult::kLinked);
  EXPECT_EQ(test::ReadFile(dir / "kept"), "m");
  EXPECT_EQ(folder->Link("song.MID", "taken"), LinkResult::kNameTaken);
  EXPECT_EQ(test::ReadFile(dir / "taken"), "t");
  EXPECT_EQ(folder->Link("missing.MID", "other"), LinkResult::kNoSuchFile);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
  EXPECT_EQ(folder->Link("sub", "other"), LinkResult::kNotLinked);
}

TEST(RealFileSystem, PathsThatCannotNameAFileArePathNotFound) {
  test::TempDir dir;
  test::WriteFile(dir / "plain", "a file, not a folder");
  const std::string longName(300, 'n');  // more than a name may hold
  struct Case {
    const char* label;
    std::string path;
  };
  const Case cases[] = {
      {"a file used as a folder", dir / "plain/SONG.EX"},
      {"a name too long", dir / longName},
      {"a path too long", dir.path() + std::string(3000, '/') + "x" +
                              std::string(2000, '/') + "SONG.EX"},
  };
  FileSystem& fs = RealFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Open(c.path, OpenMode::kRead); }),
              kPathNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Open(c.path, OpenMode::kCreate); }),
              kPathNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { fs.Remove(c.path); }), kPathNotFound);
  }
  EXPECT_EQ(ErrorNumberOf([&] { fs.Remove(dir / "missing"); }), kFileNotFound);
  EXPECT_EQ(test::ReadFile(dir / "plain"), "a file, not a folder");
}

// Lowers the soft limit on open files to the descriptors in use, so that
// the next open fails; the old limit comes back when the object goes.
class NoFreeFileDescriptor {
 public:
  NoFreeFileDescriptor() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    ok_ = lowestFree >= 0 && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~NoFreeFileDescriptor() { setrlimit(RLIMIT_NOFILE, &saved_); }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  bool ok_ = false;
};

TEST(RealFileSystem, TooManyOpenFilesIsErrorFour) {
  test::TempDir dir;
  test::WriteFile(dir / "SONG.EX", "capture");
  FileSystem& fs = RealFileSystem();
  int reading = 0;
  int creating = 0;
  // The same errors once with descriptors to spare: the undefined-behaviour
  // sanitizer checks an error object's type the first time it meets it and
  // needs a descriptor for that.
  ASSERT_EQ(ErrorNumberOf([&] { fs.Open(dir / "none", OpenMode::kRead); }),
            kFileNotFound);
  ASSERT_EQ(ErrorNumberOf([&] { fs.Open(dir / "no/x", OpenMode::kCreate); }),
            kPathNotFound);
  {
    NoFreeFileDescriptor limit;
    ASSERT_TRUE(limit.ok());
    reading = ErrorNumberOf([&] { fs.Open(dir / "SONG.EX", OpenMode::kRead); });
    creating =
        ErrorNumberOf([&] { fs.Open(dir / "SONG.MID", OpenMode::kCreate); });
  }
  EXPECT_EQ(reading, kTooManyOpenFiles);
  EXPECT_EQ(creating, kTooManyOpenFiles);
  EXPECT_FALSE(test::FileExists(dir / "SONG.MID"));
  // With the limit back, the same files open.
  EXPECT_EQ(ErrorNumberOf([&] { fs.Open(dir / "SONG.EX", OpenMode::kRead); }),
            0);
}

// A process's own memory file opens as a regular file, but reading its
// first bytes (an address that is never mapped) fails.
TEST(RealFileSystem, ReadThatTheSystemRefusesIsErrorHundred) {
  const std::string path = "/proc/self/mem";
  std::unique_ptr<FileHandle> handle;
  try {
    handle = RealFileSystem().Open(path, OpenMode::kRead);
  } catch (const IoError& error) {
    GTEST_SKIP() << "cannot open " << path << ": " << error.what();
  }
  uint8_t byte = 0;
  EXPECT_EQ(ErrorNumberOf([&] { handle->Read(&byte, 1); }), kReadFailure);

  BinaryFile file = BinaryFile::OpenForReading(RealFileSystem(), path);
  try {
    file.ReadByte();
    FAIL() << "the read did not fail";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kReadFailure);
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos)
        << error.what();
  }
}

// A namespace file opens as a regular file that cannot be positioned.
TEST(RealFileSystem, SeekThatTheSystemRefusesIsErrorHundred) {
  const std::string path = "/proc/self/ns/net";
  std::unique_ptr<FileHandle> handle;
  try {
    handle = RealFileSystem().Open(path, OpenMode::kRead);
  } catch (const IoError& error) {
    GTEST_SKIP() << "cannot open " << path << ": " << error.what();
  }
  EXPECT_EQ(ErrorNumberOf([&] { handle->Seek(10); }), kReadFailure);
  EXPECT_EQ(ErrorNumberOf([&] { handle->Seek(-1); }), kReadFailure);
}

}  // namespace
}  // namespace vortan
