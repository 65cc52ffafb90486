#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/vortan_error.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::ErrorNumberOf;

// Anything but a regular file is "not found" for reading, and opening it
// returns at once: a FIFO without a writer would otherwise block forever
// (the test would then hang rather than fail; ctest's timeout catches it).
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
  fresh.Sync();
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

}  // namespace
}  // namespace vortan
