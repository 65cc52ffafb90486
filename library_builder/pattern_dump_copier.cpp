/*
 * A state machine that turns a dump, fed one byte at a time, into records in the file and an index
 * in memory. dumpState_ decides whether a byte is dropped, unpacked or copied; a pattern number
 * closes the record before it and opens the next. The index is complete only once the end-of-list
 * byte has been fed, since that byte closes the last record.
 */
#include "library_builder/pattern_dump_copier.h"

#include <limits>
#include <string>
#include <utility>

#include "capture/packed_time_signature.h"
#include "capture/pattern_library_format.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr int kListEnded = -1;
constexpr int kAwaitingNumber = 0;
// After a pattern number, the state is 1 + the offset in the dump head of
// the byte awaited.
constexpr int AwaitingHeadByte(int offset) { return 1 + offset; }
constexpr int kUnusedHeadByte = AwaitingHeadByte(0);
constexpr int kPackedTimeSignature = AwaitingHeadByte(kDumpTimeSignatureAt);
constexpr int kEndOfKeptHead = AwaitingHeadByte(kRecordEventDataAt);
constexpr int kEventData = AwaitingHeadByte(kDumpHeadSize);
// Record offsets are read back as signed 32-bit numbers.
constexpr int64_t kMaxRecordOffset = std::numeric_limits<int32_t>::max();

}  // namespace

PatternDumpCopier::PatternDumpCopier(BinaryFile& library,
                                     ProgressConsole& console,
                                     std::string capture)
    : library_(library), console_(console), capture_(std::move(capture)) {}

void PatternDumpCopier::Feed(uint8_t byte) {
  if (dumpState_ == kListEnded) return;
  if (dumpState_ == kAwaitingNumber) {
    StartPatternOrEndList(byte);
  } else if (dumpState_ == kUnusedHeadByte) {
    dumpState_ = kPackedTimeSignature;
  } else if (dumpState_ == kPackedTimeSignature) {
    Copy(PackedNumerator(byte));
    Copy(PackedDenominator(byte));
    ++dumpState_;
  } else if (dumpState_ < kEndOfKeptHead) {
    Copy(byte);
    ++dumpState_;
  } else if (dumpState_ < kEventData) {
    // The rest of the head is counted but not stored.
    ++dumpState_;
  } else if (byte == kDumpEndOfPattern) {
    // Tested only in event data, so a head byte of the same value does not end the pattern. The
    // mark is not stored; the index length tells where the record ends.
    dumpState_ = kAwaitingNumber;
  } else {
    Copy(byte);
  }
}

void PatternDumpCopier::StartPatternOrEndList(uint8_t byte) {
  ClosePattern();
  if (byte == kDumpEndOfList) {
    dumpState_ = kListEnded;
    return;
  }
  dumpState_ = kUnusedHeadByte;
  // A skipped pattern still runs through all the states, as that is how the next number is found;
  // Copy drops its bytes.
  skipping_ = byte >= kPatternsPerLibrary;
  if (skipping_) {
    Warn("pattern number " + std::to_string(byte) +
         " is above 99; its pattern is skipped");
    return;
  }
  int64_t position = library_.Position();
  if (position > kMaxRecordOffset)
    throw VortanError(kGeneralFailure, "Error 1: pattern library " +
                                           library_.name() +
                                           " would grow past 2 GB");
  // The length stays 0 until ClosePattern. If a number comes twice, the entry points to the later
  // record and the earlier one stays in the file without an entry.
  index_[byte] = {static_cast<int32_t>(position), 0};
  currentPattern_ = byte;
}

// The pattern under way ends where the next pattern number or the end of
// the list stands.
void PatternDumpCopier::ClosePattern() {
  // Nothing is open before the first number or after a skipped pattern.
  if (currentPattern_ < 0) return;
  IndexEntry& entry = index_[currentPattern_];
  int64_t length = library_.Position() - entry.recordOffset;
  if (length > std::numeric_limits<uint16_t>::max()) {
    Warn("pattern " + std::to_string(currentPattern_) +
         " is longer than 65535 bytes; its index length is kept at 65535");
    // Only the index entry is cut: a record of 70000 bytes is in the file whole, with 65535 as its
    // length.
    length = std::numeric_limits<uint16_t>::max();
  }
  entry.recordLength = static_cast<uint16_t>(length);
  currentPattern_ = -1;
}

void PatternDumpCopier::Copy(uint8_t byte) {
  if (!skipping_) library_.WriteByte(byte);
}

void PatternDumpCopier::Warn(const std::string& text) {
  console_.Warn(capture_ + ": warning: " + text);
}

}  // namespace vortan
