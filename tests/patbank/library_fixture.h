#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vortan::test {

// One pattern of an all-pattern dump: its number, the 40-byte dump head (a
// dropped byte, the packed time signature, the 21 bytes a library record
// keeps, 17 dropped bytes), its event data and the end byte 241.
std::string DumpedPattern(uint8_t number, uint8_t packedTimeSignature,
                          const std::string& keptHead,
                          const std::string& events,
                          const std::string& droppedHead = std::string(17,
                                                                       '\0'));

// An index entry of a library file as the converter reads it.
struct ExpectedEntry {
  int pattern;
  uint32_t offset;
  uint16_t length;
};

// A whole library file: the 600-byte index holding the given entries (all
// others 0), then the record bytes.
std::string LibraryFile(const std::vector<ExpectedEntry>& entries,
                        const std::string& records);

}  // namespace vortan::test
