/*
 * Serialises the index byte by byte, independent of the host's byte order and struct padding.
 */
#include "tools/patbank/pattern_index.h"

namespace vortan {

void WritePatternIndex(BinaryFile& library, const PatternIndex& index) {
  std::array<uint8_t, kPatternIndexSize> bytes;
  uint8_t* out = bytes.data();
  for (const IndexEntry& entry : index) {
    // Low byte first: offset 600 (0x258) becomes 58 02 00 00.
    for (int shift = 0; shift < 32; shift += 8)
      *out++ = static_cast<uint8_t>(entry.recordOffset >> shift);
    *out++ = static_cast<uint8_t>(entry.recordLength);
    *out++ = static_cast<uint8_t>(entry.recordLength >> 8);
  }
  library.Write(bytes.data(), bytes.size());
}

}  // namespace vortan
