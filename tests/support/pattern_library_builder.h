#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vortan::test {

// One pattern of a pattern library file, with its header bytes as stored
// (so 0/0 or 255/1 can be written too).
struct LibraryPattern {
  uint8_t number = 0;  // index entry 0-99
  uint8_t numerator = 4;
  uint8_t denominator = 4;
  uint8_t lastBarIndex = 0;
  std::string name = "PATTERN";  // cut or padded with spaces to 8
  // Event data of parts 1-4 (normally ending with F2); nullopt = absent.
  std::array<std::optional<std::string>, 4> parts;
  // Record bytes 19-22: the first present part takes the first byte.
  std::array<uint8_t, 4> programs{0, 0, 0, 0};
};

// A library file: the 600-byte index, then the records back to back in the
// order given, each part's offset counted from dump position 40.
std::string PatternLibraryFile(const std::vector<LibraryPattern>& patterns);

// Overwrites index entry pattern of a library file (for broken indexes).
void SetIndexEntry(std::string& library, int pattern, uint32_t recordOffset,
                   uint16_t recordLength);

// Where the record of index entry pattern starts in a library file.
uint32_t RecordOffset(const std::string& library, int pattern);

}  // namespace vortan::test
