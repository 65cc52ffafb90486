#pragma once

#include <cstdint>

namespace vortan {

// The time signature of a packed byte: bits 3 to 6 hold the numerator
// minus 1, bits 0 to 2 hold 16 divided by the denominator. A code of 0
// there gives no denominator and is read as a quarter note.
inline uint8_t PackedNumerator(uint8_t packed) {
  return static_cast<uint8_t>(((packed >> 3) & 0x0F) + 1);
}

inline uint8_t PackedDenominator(uint8_t packed) {
  int code = packed & 7;
  return static_cast<uint8_t>(code == 0 ? 4 : 16 / code);
}

}  // namespace vortan
