/*
 * Converts index entries and pattern headers between structs and their stored bytes, one byte at a
 * time, so the host's byte order plays no part.
 */
#include "capture/pattern_library_format.h"

namespace vortan {

void EncodeIndexEntry(const IndexEntry& entry, uint8_t* bytes) {
  auto offset = static_cast<uint32_t>(entry.recordOffset);
  // Lowest byte first: offset 600 is stored as 0x58, 0x02, 0, 0.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(offset >> 8 * i);
  bytes[4] = static_cast<uint8_t>(entry.recordLength);
  bytes[5] = static_cast<uint8_t>(entry.recordLength >> 8);
}

IndexEntry DecodeIndexEntry(const uint8_t* bytes) {
  // The top byte is widened to unsigned before the shift, so a set high bit does not land in an
  // int's sign bit.
  uint32_t offset = bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                    static_cast<uint32_t>(bytes[3]) << 24;
  IndexEntry entry;
  entry.recordOffset = static_cast<int32_t>(offset);
  entry.recordLength = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
  return entry;
}

PatternHeader DecodePatternHeader(const uint8_t* bytes) {
  PatternHeader header;
  // One zero discards both values: 3 and 0 read as 4/4, not 3/4.
  if (bytes[0] != 0 && bytes[1] != 0) {
    header.numerator = bytes[0];
    header.denominator = bytes[1];
  }
  header.lastBarIndex = bytes[kRecordLastBarAt];
  return header;
}

}  // namespace vortan
