/*
 * Builds a pattern library in memory by reserving a zero-filled index and appending one record per
 * pattern. Each index entry is written while the library's size still equals the offset of the
 * record about to be added. Two patterns with the same number both leave a record, but the index
 * points to the later one.
 */
#include "tests/support/pattern_library_builder.h"

#include "capture/pattern_library_format.h"

namespace vortan::test {
namespace {

// The library must already hold its index, and pattern is not range-checked.
uint8_t* EntryBytes(std::string& library, int pattern) {
  return reinterpret_cast<uint8_t*>(&library[kIndexEntrySize * pattern]);
}

}  // namespace

std::string PatternLibraryFile(const std::vector<LibraryPattern>& patterns) {
  std::string library(kIndexSize, '\0');
  for (const LibraryPattern& pattern : patterns) {
    std::string record;
    record += static_cast<char>(pattern.numerator);
    record += static_cast<char>(pattern.denominator);
    record += static_cast<char>(pattern.lastBarIndex);
    std::string name = pattern.name;
    name.resize(kRecordNameLength, ' ');
    record += name;
    std::string data;
    for (const std::optional<std::string>& part : pattern.parts) {
      // Offsets are stored high byte first. If part 1 has 10 bytes and part 2 is absent, part 3
      // starts at kDumpEventDataAt + 10; the absent part stores kAbsentPart as its high byte and 0
      // as its low byte.
      unsigned offset =
          part ? kDumpEventDataAt + static_cast<unsigned>(data.size())
               : kAbsentPart << 8;
      record += static_cast<char>(offset >> 8);
      record += static_cast<char>(offset & 0xFF);
      if (part) data += *part;
    }
    for (uint8_t program : pattern.programs)
      record += static_cast<char>(program);
    record += data;
    // Has to come before the append, which changes library.size().
    SetIndexEntry(library, pattern.number,
                  static_cast<uint32_t>(library.size()),
                  static_cast<uint16_t>(record.size()));
    library += record;
  }
  return library;
}

void SetIndexEntry(std::string& library, int pattern, uint32_t recordOffset,
                   uint16_t recordLength) {
  EncodeIndexEntry({static_cast<int32_t>(recordOffset), recordLength},
                   EntryBytes(library, pattern));
}

uint32_t RecordOffset(const std::string& library, int pattern) {
  const auto* entry =
      reinterpret_cast<const uint8_t*>(&library[kIndexEntrySize * pattern]);
  return static_cast<uint32_t>(DecodeIndexEntry(entry).recordOffset);
}

}  // namespace vortan::test
