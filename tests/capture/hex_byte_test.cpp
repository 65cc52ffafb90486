/*
 * Checks that HexByte joins two hex digits, the first one high (7f is 7 * 16 + 15 = 127), and
 * gives 0 if either character is no digit, even one next to the digits in ASCII such as / or :.
 */
#include "capture/hex_byte.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

TEST(HexByte, DecodesEitherCaseAndGivesZeroForAnyNonDigit) {
  struct Case {
    const char* pair;
    int value;
  } cases[] = {
      {"00", 0},   {"09", 9}, {"7f", 127}, {"7F", 127}, {"Ab", 0xAB},
      {"FF", 255}, {"4G", 0}, {"G4", 0},   {" 4", 0},   {"4 ", 0},
      {"g0", 0},   {"0x", 0}, {"/0", 0},   {":0", 0},   {"@A", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HexByte(c.pair[0], c.pair[1]), c.value) << c.pair;
}

}  // namespace
}  // namespace vortan
