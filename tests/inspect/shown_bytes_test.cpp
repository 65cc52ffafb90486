/*
 * Checks three ways of making raw bytes presentable, as escaped text, as a file name and as UTF-8,
 * by comparing whole strings.
 */
#include "inspect/shown_bytes.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

// The case with a zero byte gives its length, 3, because a plain literal would end there. Doubling
// the backslash keeps a literal \x41 apart from an escaped byte.
TEST(ShownBytesTest, TextEscapesEveryByteOutsidePrintableAscii) {
  struct Case {
    std::string raw;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"Song 1~", "Song 1~"},
           {std::string("A\0B", 3), "A\\x00B"},
           {"\x7F\x80\xFF", "\\x7F\\x80\\xFF"},
           {"a\\x41", "a\\\\x41"},
           {"\t\n", "\\x09\\x0A"},
       })
    EXPECT_EQ(EscapedBytes(c.raw), c.text) << c.text;
}

TEST(ShownBytesTest, AFileNameKeepsItsSpellingAndEscapesOnlyControlBytes) {
  EXPECT_EQ(ShownFileName("C:\\songs\\Caf\xC3\xA9.EX"),
            "C:\\songs\\Caf\xC3\xA9.EX");
  EXPECT_EQ(ShownFileName("a\nb\x7F.EX"), "a\\x0Ab\\x7F.EX");
}

TEST(ShownBytesTest, JsonTextTakesEachByteAsALatin1CodePoint) {
  EXPECT_EQ(Latin1ToUtf8("Song 1~"), "Song 1~");
  // 0xC4 becomes C3 84: its top two bits go into the lead byte, its low six into the second.
  EXPECT_EQ(Latin1ToUtf8("\x7F\x80\xC4\xFF"), "\x7F\xC2\x80\xC3\x84\xC3\xBF");
  EXPECT_EQ(Latin1ToUtf8(std::string("\0", 1)), std::string("\0", 1));
}

}  // namespace
}  // namespace vortan
