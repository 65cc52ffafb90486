/*
 * Turns two hexadecimal characters into a byte: "3C" gives 3 * 16 + 12 = 60. An invalid pair gives
 * 0, just as "00" does.
 */
#include "capture/hex_byte.h"

namespace vortan {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint8_t HexByte(char first, char second) {
  int high = DigitValue(first);
  int low = DigitValue(second);
  if (high < 0 || low < 0) return 0;
  return static_cast<uint8_t>(high * 16 + low);
}

}  // namespace vortan
