#pragma once

#include <cstdint>

namespace vortan {

// Two characters of hexadecimal text, high digit first, as one byte; 0 when
// either character is not a hexadecimal digit.
uint8_t HexByte(char first, char second);

}  // namespace vortan
