#include "io/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io/vortan_error.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const IoError& error) {
    return error.number();
  }
  return 0;
}

TEST(BinaryFile, WritesSeeksBackAndReadsWhatWasWritten) {
  test::TempDir dir;
  BinaryFile file = BinaryFile::Create(RealFileSystem(), dir / "a.bin");
  file.Write("MTrk....rest");
  int64_t end = file.Position();
  file.Seek(4);
  file.Write("LEN!");
  file.Seek(end);
  file.WriteByte('!');
  file.Seek(0);
  uint8_t head[4];
  file.Read(head, 4);
  EXPECT_EQ(std::string(head, head + 4), "MTrk");
  EXPECT_EQ(file.ReadByte(), 'L');
  file.Close();
  EXPECT_EQ(test::ReadFile(dir / "a.bin"), "MTrkLEN!rest!");
}

TEST(BinaryFile, ShortReadIsErrorHundredNamingTheFile) {
  test::TempDir dir;
  test::WriteFile(dir / "s.$SG", "ab");
  BinaryFile file = BinaryFile::OpenForReading(RealFileSystem(), dir / "s.$SG");
  uint8_t bytes[3];
  try {
    file.Read(bytes, 3);
    FAIL();
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kReadFailure);
    EXPECT_NE(std::string(error.what()).find("s.$SG"), std::string::npos);
  }
  file.Seek(0);
  EXPECT_EQ(file.ReadUpTo(bytes, 3), 2u);
  EXPECT_TRUE(file.AtEnd());
}

TEST(BinaryFile, OpenFailuresCarryTheSystemNumbers) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  EXPECT_EQ(ErrorNumberOf([&] { BinaryFile::OpenForReading(fs, dir / "none"); }),
            kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { BinaryFile::Create(fs, dir / "no/such/x"); }),
            kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { BinaryFile::OpenForReading(fs, dir / ""); }),
            kAccessDenied);
}

TEST(BinaryFile, FullDiskIsErrorHundredAndOne) {
  struct stat info;
  if (stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(ErrorNumberOf([] {
              BinaryFile full = BinaryFile::Create(RealFileSystem(), "/dev/full");
              full.Write("x");
              full.Close();
            }),
            kWriteFailure);
}

}  // namespace
}  // namespace vortan
