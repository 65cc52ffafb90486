#pragma once

#include <array>
#include <cstdint>

#include "io/binary_file.h"

namespace vortan {

// Pattern numbers 0 to 99 each have an entry in a library's index.
constexpr int kPatternCount = 100;
constexpr int kIndexEntrySize = 6;
constexpr int kPatternIndexSize = kPatternCount * kIndexEntrySize;  // 600

// Where a pattern's record lies in the library file; length 0 means that
// the pattern number holds no pattern.
struct IndexEntry {
  uint32_t recordOffset = 0;
  uint16_t recordLength = 0;
};

using PatternIndex = std::array<IndexEntry, kPatternCount>;

// Writes the 600 bytes of the index at the file's position: per entry the
// offset in 4 bytes, then the length in 2 bytes, little-endian.
void WritePatternIndex(BinaryFile& library, const PatternIndex& index);

}  // namespace vortan
