/*
 * Turns raw bytes into displayable strings, one byte at a time and without state between bytes.
 */
#include "inspect/shown_bytes.h"

#include <cstdint>

namespace vortan {

namespace {

void AppendHex(std::string& shown, uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  shown += "\\x";
  shown += kDigits[b >> 4];
  shown += kDigits[b & 0x0F];
}

}  // namespace

std::string EscapedBytes(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    // char may be signed; without the cast a byte such as 0xE9 could compare as negative.
    uint8_t b = static_cast<uint8_t>(c);
    if (b == '\\') {
      shown += "\\\\";
    } else if (b >= 0x20 && b <= 0x7E) {
      shown += c;
    } else {
      AppendHex(shown, b);
    }
  }
  return shown;
}

std::string ShownFileName(std::string_view name) {
  std::string shown;
  for (char c : name) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
      AppendHex(shown, b);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string utf8;
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      // Bytes from 0x80 up take two bytes in UTF-8. For 0xE9 these are 0xC0 | 3 = 0xC3 and 0x80 |
      // 0x29 = 0xA9.
      utf8 += static_cast<char>(0xC0 | b >> 6);
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

}  // namespace vortan
