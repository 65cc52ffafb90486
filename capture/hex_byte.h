#pragma once

#include <array>
#include <cstdint>

namespace vortan {

// The value of every character as a hexadecimal digit; 16 for the
// characters that are none.
inline constexpr std::array<uint8_t, 256> kHexDigitValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(16);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) {
    values[c] = static_cast<uint8_t>(c - 'A' + 10);
    values[c - 'A' + 'a'] = static_cast<uint8_t>(c - 'A' + 10);
  }
  return values;
}();

// Two characters of hexadecimal text, high digit first, as one byte; 0 when
// either character is not a hexadecimal digit. Inline, for the capture's
// data blocks decode hundreds of thousands of them.
inline uint8_t HexByte(char first, char second) {
  uint8_t high = kHexDigitValues[static_cast<uint8_t>(first)];
  uint8_t low = kHexDigitValues[static_cast<uint8_t>(second)];
  if (high > 15 || low > 15) return 0;
  return static_cast<uint8_t>(high << 4 | low);
}

}  // namespace vortan
