/*
 * Checks reading and writing text by line, using real files in a temporary directory. ReadLine is
 * tried first, on contents that mix line ends, overlong lines and a missing final line end.
 * CopiedLineByLine then builds a copy through ReadLine, and that copy is the expected value for
 * AppendLinesCut, so the last test relies on ReadLine being right.
 */
#include "io/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/text_file.h"

namespace vortan::test {
namespace {

TEST(TextFile, LinesEndWithCarriageReturnAndLineFeed) {
  test::TempDir dir;
  TextFile file = TextFile::Create(RealFileSystem(), dir / "t.$SQ");
  file.WriteLine("@END");
  file.WriteLine("");
  file.Close();
  EXPECT_EQ(test::ReadFile(dir / "t.$SQ"), "@END\r\n\r\n");
}

TEST(TextFile, ReadLineCutsLongLinesAndKeepsEmptyOnes) {
  test::TempDir dir;
  test::WriteFile(dir / "t.txt", std::string(300, 'x') + "\r\n\r\nlast");
  TextFile file = TextFile::OpenForReading(RealFileSystem(), dir / "t.txt");
  // The other 45 characters are dropped together with their line end, so the next call gives the
  // empty line and not a remainder.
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
  // CR LF counts as one end, a lone CR or LF as one each: "\r\r\n\n" splits into CR, CR LF and LF,
  // three empty lines. After 127 characters the CR is byte 128 and its LF byte 129.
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
    // An empty line is still a value; nullopt at the end of the file stops the loop.
    while (std::optional<std::string> line = file.ReadLine())
      lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << c.content.size() << " bytes";
  }
}

// What copying a file line by line gives: every line cut to maxLength and
// ended with CR LF.
std::string CopiedLineByLine(const std::string& content, size_t maxLength) {
  test::TempDir dir;
  test::WriteFile(dir / "in.txt", content);
  TextFile in = TextFile::OpenForReading(RealFileSystem(), dir / "in.txt");
  std::string copy;
  while (std::optional<std::string> line = in.ReadLine(maxLength))
    copy += *line + "\r\n";
  return copy;
}

TEST(TextFile, AppendLinesCutGivesWhatCopyingLineByLineGives) {
  const std::string contents[] = {
      "",
      "no line end",
      "a\r\nb\nc\rd\r\r\n\n\r\ne",
      std::string(255, 'x') + "\r\n" + std::string(256, 'y') + "\r\nz\r\n",
      std::string(300, 'l') + "\r",
      "\r\r\n\n",
  };
  for (const std::string& content : contents) {
    for (size_t maxLength : {size_t{255}, size_t{3}}) {
      // The text put in first shows that AppendLinesCut keeps what out already holds.
      std::string out = "head ";
      AppendLinesCut(content, maxLength, out);
      EXPECT_EQ(out, "head " + CopiedLineByLine(content, maxLength))
          << content.size() << " bytes, lines cut to " << maxLength;
    }
  }
}

}  // namespace
}  // namespace vortan::test
