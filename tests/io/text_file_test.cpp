/*
 * Checks both directions of TextFile on real files: written lines against the closed file's raw
 * bytes, and raw bytes against the lines read back until none is left.
 */
#include "io/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

TEST(TextFile, LinesEndWithCarriageReturnAndLineFeed) {
  test::TempDir dir;
  TextFile file = TextFile::Create(RealFileSystem(), dir / "t.$SQ");
  file.WriteLine("@END");
  file.WriteLine("");
  file.Close();
  EXPECT_EQ(test::ReadFile(dir / "t.$SQ"), "@END\r\n\r\n");
}

// Of the 300 letters the first 255 come back and the other 45 are dropped, not handed out as a
// line of their own.
TEST(TextFile, ReadLineCutsLongLinesAndKeepsEmptyOnes) {
  test::TempDir dir;
  test::WriteFile(dir / "t.txt", std::string(300, 'x') + "\r\n\r\nlast");
  TextFile file = TextFile::OpenForReading(RealFileSystem(), dir / "t.txt");
  EXPECT_EQ(file.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_EQ(file.ReadLine(), std::nullopt);
}

TEST(TextFile, ReadLineTakesEveryKindOfLineEnd) {
  // Line ends next to the boundaries where reading goes on in pieces, and
  // lines longer than a piece.
  std::string a127(127, 'a');
  std::string b300(300, 'b');
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // After 127 letters, "\r" is byte 128 and "\n" byte 129, yet the pair must count as one end.
  // "\r\r\n\n" holds three ends: "\r", "\r\n", "\n". An end at the very end of the file opens no
  // further line.
  const Case cases[] = {
      {"one\ntwo\r\nthree\rfour\r", {"one", "two", "three", "four"}},
      {a127 + "\r\nx", {a127, "x"}},
      {a127 + "\rx", {a127, "x"}},
      {a127 + "\r", {a127}},
      {std::string(128, 'a') + "\n\n", {std::string(128, 'a'), ""}},
      {b300 + "\r\n" + b300, {std::string(255, 'b'), std::string(255, 'b')}},
      {"\r\r\n\n", {"", "", ""}},
      {"", {}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    test::WriteFile(dir / "t.txt", c.content);
    TextFile file = TextFile::OpenForReading(RealFileSystem(), dir / "t.txt");
    std::vector<std::string> lines;
    // An empty line is still an engaged optional, so only nullopt stops the loop.
    while (std::optional<std::string> line = file.ReadLine())
      lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << c.content.size() << " bytes";
  }
}

}  // namespace
}  // namespace vortan
