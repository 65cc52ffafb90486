#include "io/text_file.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace vortan {
namespace {

TEST(TextFile, LinesEndWithCarriageReturnAndLineFeed) {
  ScratchDir dir;
  TextFile file = TextFile::Create(RealFileSystem(), dir / "t.$SQ");
  file.WriteLine("@END");
  file.WriteLine("");
  file.Close();
  EXPECT_EQ(ScratchDir::Contents(dir / "t.$SQ"), "@END\r\n\r\n");
}

TEST(TextFile, ReadLineCutsLongLinesAndKeepsEmptyOnes) {
  ScratchDir dir;
  ScratchDir::Put(dir / "t.txt", std::string(300, 'x') + "\r\n\r\nlast");
  TextFile file = TextFile::OpenForReading(RealFileSystem(), dir / "t.txt");
  EXPECT_EQ(file.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_EQ(file.ReadLine(), std::nullopt);
}

}  // namespace
}  // namespace vortan
