#pragma once

#include <string>
#include <string_view>

namespace vortan::test {

// Bytes written as readable text: pairs of hexadecimal digits, any amount of
// white space between them, literal characters in double quotes, and
// comments from "#" to the end of the line, e.g.
//   HexBytes(R"("MTrk" 00 00 00 14   # chunk length
//               00 FF 01 08 "MySong  ")")
// A malformed text throws std::invalid_argument (a mistake in the test).
std::string HexBytes(std::string_view text);

// Bytes as hexadecimal text, 16 per line, for readable test failures:
// compare HexDump(actual) with HexDump(expected).
std::string HexDump(std::string_view bytes);

}  // namespace vortan::test
