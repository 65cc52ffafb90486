#include "tests/support/pattern_library_builder.h"

namespace vortan::test {

std::string PatternLibraryFile(const std::vector<LibraryPattern>& patterns) {
  std::string library(600, '\0');
  for (const LibraryPattern& pattern : patterns) {
    std::string record;
    record += static_cast<char>(pattern.numerator);
    record += static_cast<char>(pattern.denominator);
    record += static_cast<char>(pattern.lastBarIndex);
    std::string name = pattern.name;
    name.resize(8, ' ');
    record += name;
    std::string data;
    for (const std::optional<std::string>& part : pattern.parts) {
      unsigned offset = part ? 40 + static_cast<unsigned>(data.size()) : 0xFE00;
      record += static_cast<char>(offset >> 8);
      record += static_cast<char>(offset & 0xFF);
      if (part) data += *part;
    }
    for (uint8_t program : pattern.programs)
      record += static_cast<char>(program);
    record += data;
    SetIndexEntry(library, pattern.number,
                  static_cast<uint32_t>(library.size()),
                  static_cast<uint16_t>(record.size()));
    library += record;
  }
  return library;
}

void SetIndexEntry(std::string& library, int pattern, uint32_t recordOffset,
                   uint16_t recordLength) {
  char* entry = &library[6 * pattern];
  for (int i = 0; i < 4; ++i)
    entry[i] = static_cast<char>(recordOffset >> (8 * i) & 0xFF);
  entry[4] = static_cast<char>(recordLength & 0xFF);
  entry[5] = static_cast<char>(recordLength >> 8);
}

uint32_t RecordOffset(const std::string& library, int pattern) {
  uint32_t offset = 0;
  for (int i = 3; i >= 0; --i)
    offset = offset << 8 | static_cast<uint8_t>(library[6 * pattern + i]);
  return offset;
}

}  // namespace vortan::test
