/*
 * Encodes the entries into one buffer, entry n at n * kIndexEntrySize, and writes them with a
 * single call.
 */
#include "library_builder/pattern_index.h"

#include <array>
#include <cstdint>

namespace vortan {

void WritePatternIndex(BinaryFile& library, const PatternIndex& index) {
  std::array<uint8_t, kIndexSize> bytes;
  for (int pattern = 0; pattern < kPatternsPerLibrary; ++pattern)
    EncodeIndexEntry(index[pattern], bytes.data() + pattern * kIndexEntrySize);
  library.Write(bytes.data(), bytes.size());
}

}  // namespace vortan
