/*
 * Builds pattern dumps and library files as byte strings, for tests to feed in or compare with.
 */
#include "library_fixture.h"

namespace vortan::test {

std::string DumpedPattern(uint8_t number, uint8_t packedTimeSignature,
                          const std::string& keptHead,
                          const std::string& events,
                          const std::string& droppedHead) {
  // The zero byte is the dropped one. The two head parts go before the events, unlike the
  // parameter order.
  std::string pattern{static_cast<char>(number), '\0',
                      static_cast<char>(packedTimeSignature)};
  return pattern + keptHead + droppedHead + events + "\xF1";
}

std::string LibraryFile(const std::vector<ExpectedEntry>& entries,
                        const std::string& records) {
  std::string index(600, '\0');
  for (const ExpectedEntry& entry : entries) {
    // Six bytes an entry give room for patterns 0 to 99. Offset and length are stored low byte
    // first: 600 becomes 0x58 0x02.
    size_t at = static_cast<size_t>(entry.pattern) * 6;
    for (int i = 0; i < 4; ++i)
      index[at + i] = static_cast<char>(entry.offset >> (8 * i));
    index[at + 4] = static_cast<char>(entry.length);
    index[at + 5] = static_cast<char>(entry.length >> 8);
  }
  return index + records;
}

}  // namespace vortan::test
