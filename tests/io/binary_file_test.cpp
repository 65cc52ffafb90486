/*
 * Exercises a buffered binary file, mostly on real files in a temporary folder, with an in-memory
 * file system where a write has to fail on demand. Reads, writes and seeks move one shared
 * position, so the tests seek explicitly whenever they change direction. Written bytes may wait in
 * the buffer, which is why a file is closed before its contents are compared from outside.
 * Failures arrive as exceptions whose number the tests check.
 */
#include "io/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io/vortan_error.h"
#include "tests/support/error_number.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::ErrorNumberOf;

// Follows the way a chunk length is filled in afterwards: the four dots at offsets 4 to 7 are
// overwritten once the body is written, and the saved end, 12, lets writing go on behind it.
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
  // The read of four bytes left the position at 4, the first patched byte.
  EXPECT_EQ(file.ReadByte(), 'L');
  file.Close();
  EXPECT_EQ(test::ReadFile(dir / "a.bin"), "MTrkLEN!rest!");
}

TEST(BinaryFile, ManyBufferFillsWithSeeksInBetweenKeepEveryByte) {
  // Writes of many sizes, some larger than the buffer, and rewrites after
  // seeking back, against the same bytes put together in memory.
  test::TempDir dir;
  BinaryFile file = BinaryFile::Create(RealFileSystem(), dir / "m.bin");
  std::string model;
  for (size_t size : {size_t{1}, size_t{70000}, size_t{255}, size_t{65536},
                      size_t{3}, size_t{200000}, size_t{40000}}) {
    // The letter depends on the length so far, giving a, then b at length 1, then j at 70001, so a
    // piece that lands in the wrong place shows up.
    std::string piece(size, static_cast<char>('a' + model.size() % 26));
    file.Write(piece);
    model += piece;
    // A third of the way in, for example offset 23333 of 70001. Overwriting one byte there leaves
    // the length alone, so the model changes just that byte.
    int64_t back = static_cast<int64_t>(model.size() / 3);
    file.Seek(back);
    file.Write("#");
    model[static_cast<size_t>(back)] = '#';
    // Without this the next piece would start right behind the # and overwrite older bytes.
    file.Seek(static_cast<int64_t>(model.size()));
  }
  file.Close();
  EXPECT_EQ(test::ReadFile(dir / "m.bin"), model);
}

TEST(BinaryFile, WritesThroughInOrderAndReadsBackPastTheFirstFill) {
  // Bytes handed straight to the file land between the buffered ones; a
  // file longer than the first, small fill reads back whole, also after
  // seeking back into what an earlier fill held.
  test::TempDir dir;
  std::string model = "ab";
  // The pattern repeats every 251 bytes, a prime, so data shifted by a power of two such as 4096
  // cannot match by chance.
  for (size_t i = 0; i < 70000; ++i) model += static_cast<char>(i * 7 % 251);
  model += "cd";
  {
    BinaryFile file = BinaryFile::Create(RealFileSystem(), dir / "w.bin");
    file.Write("ab");
    // The buffered "ab" must reach the file before these bytes do, or the order would be reversed.
    file.WriteThrough(std::string_view(model).substr(2, 70000));
    file.Write("cd");
    file.Seek(1);
    file.Write("#");
    file.Close();
  }
  model[1] = '#';
  ASSERT_EQ(test::ReadFile(dir / "w.bin"), model);
  BinaryFile file = BinaryFile::OpenForReading(RealFileSystem(), dir / "w.bin");
  std::string read;
  for (size_t i = 0; i < model.size(); ++i)
    read += static_cast<char>(file.ReadByte());
  EXPECT_EQ(read, model);
  // The eight bytes from 4095 straddle offset 4096, those from 4096 begin on it, and 100 lies back
  // near the start.
  for (int64_t back : {int64_t{4095}, int64_t{4096}, int64_t{100}}) {
    file.Seek(back);
    uint8_t piece[8];
    file.Read(piece, sizeof piece);
    EXPECT_EQ(std::string(piece, piece + 8),
              model.substr(static_cast<size_t>(back), 8));
  }
}

TEST(BinaryFile, FailedWriteIsNotRepeatedOnClose) {
  test::InMemoryFileSystem files;
  test::FaultInjectingFileSystem fs(files);
  fs.FailAt(test::FileOperation::kWrite, 1, kWriteFailure);
  BinaryFile file = BinaryFile::Create(fs, "f.bin");
  // 70000 bytes are enough to reach the file system during the write itself, so the error surfaces
  // here and not on closing.
  EXPECT_EQ(ErrorNumberOf([&] { file.Write(std::string(70000, 'x')); }),
            kWriteFailure);
  file.Close();  // the lost bytes are not written again
  int writes = 0;
  // The failed attempt is recorded too, so a retry on closing would make the count 2.
  for (const test::FileOperationRecord& op : fs.operations())
    writes += op.operation == test::FileOperation::kWrite;
  EXPECT_EQ(writes, 1);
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
  // Starts again from a known position after the failed read. ReadUpTo accepts the same shortage
  // and returns the count it got.
  file.Seek(0);
  EXPECT_EQ(file.ReadUpTo(bytes, 3), 2u);
  EXPECT_TRUE(file.AtEnd());
}

TEST(BinaryFile, OpenFailuresCarryTheSystemNumbers) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  EXPECT_EQ(
      ErrorNumberOf([&] { BinaryFile::OpenForReading(fs, dir / "none"); }),
      kFileNotFound);
  // Here the folder is missing and not just the file, which has a number of its own.
  EXPECT_EQ(ErrorNumberOf([&] { BinaryFile::Create(fs, dir / "no/such/x"); }),
            kPathNotFound);
  // An empty name leaves the path of the folder itself, which is reported as not found.
  EXPECT_EQ(ErrorNumberOf([&] { BinaryFile::OpenForReading(fs, dir / ""); }),
            kFileNotFound);
}

TEST(BinaryFile, FullDiskIsErrorHundredAndOne) {
  struct stat info;
  if (stat("/dev/full", &info) != 0) GTEST_SKIP() << "no /dev/full";
  // The device opens normally and refuses the data. One byte may stay buffered until Close, so
  // both calls belong inside the checked operation.
  EXPECT_EQ(ErrorNumberOf([] {
              BinaryFile full =
                  BinaryFile::Create(RealFileSystem(), "/dev/full");
              full.Write("x");
              full.Close();
            }),
            kWriteFailure);
}

}  // namespace
}  // namespace vortan
