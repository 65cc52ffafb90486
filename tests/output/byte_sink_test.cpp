// The sinks the encoders write through: bytes kept in order across the
// growth of a memory block and the flushes of a file's block, and patches
// of bytes that are still held, already in the file, or both.

#include <gtest/gtest.h>

#include <string>

#include "io/binary_file.h"
#include "io/memory_file_system.h"
#include "output/file_sink.h"
#include "output/memory_sink.h"

namespace vortan {
namespace {

// 600 kB of a repeating pattern in pieces of 1 to 300 bytes, through Room
// and Advance and through Put, so that a file's block fills more than once
// in the middle of a piece.
std::string Fill(ByteSink& sink) {
  std::string expected;
  for (int i = 0; expected.size() < 600'000; ++i) {
    std::string piece(static_cast<size_t>(i % 300 + 1),
                      static_cast<char>('a' + i % 26));
    if (i % 2 == 0) {
      char* at = sink.Room(piece.size());
      piece.copy(at, piece.size());
      sink.Advance(at + piece.size());
    } else {
      sink.Put(piece);
    }
    expected += piece;
  }
  sink.Put(std::string(700'000, 'z'));  // larger than any block
  expected += std::string(700'000, 'z');
  return expected;
}

// After Fill a file sink holds nothing: the tail is held, all before it is
// in the file. Patches at the start, in the middle, across the end of what
// is in the file and in the tail.
void PutTailAndPatch(ByteSink& sink, std::string& expected) {
  size_t inFile = expected.size();
  sink.Put("the tail of it all");
  expected += "the tail of it all";
  for (size_t offset : {size_t{0}, size_t{300'001}, inFile - 2, inFile + 8}) {
    sink.Patch(static_cast<int64_t>(offset), "1234");
    expected.replace(offset, 4, "1234");
  }
}

TEST(ByteSink, MemoryKeepsEveryByteAndPatchesInPlace) {
  MemorySink sink;
  std::string expected = Fill(sink);
  PutTailAndPatch(sink, expected);
  EXPECT_EQ(sink.size(), static_cast<int64_t>(expected.size()));
  EXPECT_EQ(sink.view(), expected);
}

TEST(ByteSink, FileGetsEveryByteAfterWhatItHeldAndPatchesWhereverTheyAre) {
  MemoryFileSystem fs;
  BinaryFile file = BinaryFile::Create(fs, "out");
  file.Write(std::string_view("header"));
  FileSink sink(file);
  std::string expected = Fill(sink);
  PutTailAndPatch(sink, expected);
  EXPECT_EQ(sink.size(), static_cast<int64_t>(expected.size()));
  sink.Flush();
  file.Close();

  BinaryFile written = BinaryFile::OpenForReading(fs, "out");
  std::string bytes(static_cast<size_t>(written.Size()), '\0');
  written.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(bytes, "header" + expected);
}

}  // namespace
}  // namespace vortan
