/*
 * Converts between bytes and readable hexadecimal text. HexBytes scans its input once from left to
 * right, and the character at the current position decides whether a space, comment, literal or
 * digit pair follows. HexDump output contains only digit pairs and white space, so HexBytes can
 * read it back.
 */
#include "tests/support/hex_text.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vortan::test {
namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string HexBytes(std::string_view text) {
  std::string bytes;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      // Stops on the newline, which the next round skips as white space; without one, min turns
      // npos into the end of the text.
      i = std::min(text.find('\n', i), text.size());
    } else if (c == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos)
        throw std::invalid_argument("HexBytes: unclosed quote in: " +
                                    std::string(text));
      // Literals have no escapes, so a quote character itself has to be written as 22.
      bytes.append(text.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (i + 1 < text.size() && Digit(c) >= 0 &&
               Digit(text[i + 1]) >= 0) {
      // "4D" gives 4 * 16 + 13 = 77, the letter M.
      bytes.push_back(static_cast<char>(Digit(c) * 16 + Digit(text[i + 1])));
      i += 2;
    } else {
      throw std::invalid_argument("HexBytes: not a hexadecimal pair at " +
                                  std::to_string(i) +
                                  " in: " + std::string(text));
    }
  }
  return bytes;
}

std::string HexDump(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
    // For 17 bytes the newlines follow indexes 15 and 16; empty input gives empty text.
    text.push_back(i % 16 == 15 || i + 1 == bytes.size() ? '\n' : ' ');
  }
  return text;
}

}  // namespace vortan::test
