/*
 * Checks that files held in memory can be written, read, listed and removed through the same calls
 * as files on disk, and that misuse fails with the same error numbers.
 */
#include "io/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/binary_file.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// Runs the operation on a fresh file system holding one empty file, dir/song.$SG, so the cases
// cannot affect one another. Returns 0 if no IoError was thrown. The plain function pointer rules
// out capturing lambdas, hence the parameter.
int ErrorNumberOf(void (*operation)(MemoryFileSystem&)) {
  MemoryFileSystem fs;
  BinaryFile::Create(fs, "dir/song.$SG").Close();
  try {
    operation(fs);
  } catch (const IoError& error) {
    return error.number();
  }
  return 0;
}

TEST(MemoryFileSystem, HoldsFilesByNameAndFailsAsAFileSystemDoes) {
  MemoryFileSystem fs;
  BinaryFile image = BinaryFile::Create(fs, "dir/song.$SG");
  image.Write("\xF0\x01\xF2");
  image.Seek(1);
  EXPECT_EQ(image.ReadByte(), 0x01);
  image.Close();
  BinaryFile reader = BinaryFile::OpenForReading(fs, "dir/song.$SG");
  fs.Remove("dir/song.$SG");  // still readable through the open file
  EXPECT_EQ(reader.Size(), 3);
  EXPECT_EQ(reader.ReadByte(), 0xF0);
  EXPECT_TRUE(fs.ListDirectory("dir").empty());

  EXPECT_EQ(ErrorNumberOf([](MemoryFileSystem& fs) {
              BinaryFile::OpenForReading(fs, "dir/song.$S1");
            }),
            kFileNotFound);
  // The folder is part of the name, so leaving out dir/ names another file.
  EXPECT_EQ(ErrorNumberOf([](MemoryFileSystem& fs) { fs.Remove("song.$SG"); }),
            kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([](MemoryFileSystem& fs) {
              fs.Open("dir/song.$SG", OpenMode::kCreateNew);
            }),
            kFileExists);
  EXPECT_EQ(ErrorNumberOf([](MemoryFileSystem& fs) {
              BinaryFile::OpenForReading(fs, "dir/song.$SG").ReadByte();
            }),
            kReadFailure);  // an empty file read past its end
}

}  // namespace
}  // namespace vortan
