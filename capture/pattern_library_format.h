#pragma once

#include <array>
#include <cstdint>

#include "capture/part.h"

namespace vortan {

// A pattern library file (".$LB"): an index of 100 entries of 6 bytes, one
// for each pattern number 0 to 99, then the pattern records.
constexpr int kPatternsPerLibrary = 100;
constexpr int kIndexEntrySize = 6;
constexpr int kIndexSize = kPatternsPerLibrary * kIndexEntrySize;  // 600

// Where a pattern record lies in its library file: the offset in 4 bytes,
// then the length in 2 bytes, little-endian. Offsets are signed 32-bit
// numbers; recordLength 0 means the pattern number holds no pattern.
struct IndexEntry {
  int32_t recordOffset = 0;
  uint16_t recordLength = 0;
};

using PatternIndex = std::array<IndexEntry, kPatternsPerLibrary>;

// The 6 bytes of an index entry, and back.
void EncodeIndexEntry(const IndexEntry& entry, uint8_t* bytes);
IndexEntry DecodeIndexEntry(const uint8_t* bytes);

// A pattern record: the time signature (numerator, denominator), the last
// bar index, the 8-character name, the four parts' 2-byte offsets
// (big-endian, counted from the dump head, whose event data begins at
// kDumpEventDataAt; a first byte of kAbsentPart marks an absent part), four
// program bytes, then the event data.
constexpr int kRecordHeaderSize = 3;
constexpr int kRecordLastBarAt = 2;
constexpr int kRecordNameAt = 3;
constexpr int kRecordNameLength = 8;
constexpr int kRecordPartOffsetsAt = 11;
constexpr int kRecordProgramsAt = 19;
constexpr int kRecordEventDataAt = 23;
constexpr uint8_t kAbsentPart = 0xFE;

// The all-pattern dump the records are copied from. Each pattern in it is
// its number, the dump head, its event data and kDumpEndOfPattern;
// kDumpEndOfList in place of a pattern number ends the list. The dump head
// is an unused byte, the packed time signature (packed_time_signature.h),
// the bytes a record keeps from kRecordLastBarAt up to kRecordEventDataAt,
// at the record's own offsets, and 17 unused bytes.
constexpr int kDumpTimeSignatureAt = 1;
constexpr int kDumpHeadSize = 40;
constexpr int kDumpEventDataAt = kDumpHeadSize;
constexpr uint8_t kDumpEndOfPattern = 0xF1;
constexpr uint8_t kDumpEndOfList = 0xF8;

// The first three bytes of a pattern record.
struct PatternHeader {
  uint8_t numerator = 4;
  uint8_t denominator = 4;
  uint8_t lastBarIndex = 0;  // the pattern spans lastBarIndex + 1 measures
};

// Reads the header bytes of a record; a numerator or denominator of 0 reads
// as 4/4.
PatternHeader DecodePatternHeader(const uint8_t* bytes);

}  // namespace vortan
