/*
 * Checks that the JSON made from library and capture descriptions can be parsed whatever bytes
 * their names hold. Pattern and song names must come back byte for byte, while a file name only
 * has to stay readable.
 */
#include "inspect/json/info_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vortan {
namespace {

// Bytes back from a string of Latin-1 code points in UTF-8.
std::string Latin1Bytes(const std::string& utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      // Code points 80 to FF take two bytes in UTF-8: C3 BF gives 3 x 64 + 3F = FF. The increment
      // steps over the second byte.
      bytes += static_cast<char>((c & 0x03) << 6 | (utf8[++i] & 0x3F));
    }
  }
  return bytes;
}

TEST(InfoJsonTest, NamesOfAnyBytesGiveValidJsonAndComeBackWhole) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  LibraryInfo library;
  library.file = "lib.$LB";
  PatternInfo pattern;
  pattern.name = every;
  library.patterns = {pattern};
  CaptureInfo capture;
  capture.file = "song.EX";
  // The explicit length keeps the leading zero byte from ending the string.
  capture.song.name = std::string("\0\x80\xFF\"\\ ab  ", 10);

  nlohmann::json fromLibrary = nlohmann::json::parse(LibraryInfoJson(library));
  EXPECT_EQ(Latin1Bytes(fromLibrary["patterns"][0]["name"]), every);
  nlohmann::json fromSong = nlohmann::json::parse(CaptureInfoJson(capture));
  EXPECT_EQ(Latin1Bytes(fromSong["name"]), capture.song.name);
  EXPECT_TRUE(fromSong["backing"].is_null());
}

TEST(InfoJsonTest, FileNamesThatAreNotUtf8AreReplacedNotFatal) {
  LibraryInfo library;
  library.file = "bad\xFF.$LB";
  nlohmann::json document = nlohmann::json::parse(LibraryInfoJson(library));
  EXPECT_EQ(document["file"], "bad\xEF\xBF\xBD.$LB");
}

}  // namespace
}  // namespace vortan
