/*
 * Copies a text byte by byte, writing control bytes as hex escapes.
 */
#include "frontends/common/shown_line.h"

#include <cstdint>

namespace vortan {

std::string ShownLine(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      line += c;
      continue;
    }
    // Each half of the byte picks one digit: 0x1B gives 1 and B.
    line += "\\x";
    line += kDigits[byte >> 4];
    line += kDigits[byte & 0x0F];
  }
  return line;
}

}  // namespace vortan
