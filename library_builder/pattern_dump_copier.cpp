#include "library_builder/pattern_dump_copier.h"

#include <limits>
#include <string>
#include <utility>

#include "capture/packed_time_signature.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr uint8_t kEndOfList = 248;
constexpr uint8_t kEndOfPattern = 241;
constexpr int kListEnded = -1;
constexpr int kAwaitingNumber = 0;
constexpr int kDroppedHeadByte = 1;
constexpr int kPackedTimeSignature = 2;
constexpr int kLastCopiedHeadByte = 23;
constexpr int kLastHeadByte = 40;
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
  } else if (dumpState_ == kDroppedHeadByte) {
    dumpState_ = kPackedTimeSignature;
  } else if (dumpState_ == kPackedTimeSignature) {
    Copy(PackedNumerator(byte));
    Copy(PackedDenominator(byte));
    ++dumpState_;
  } else if (dumpState_ <= kLastCopiedHeadByte) {
    Copy(byte);
    ++dumpState_;
  } else if (dumpState_ <= kLastHeadByte) {
    ++dumpState_;
  } else if (byte == kEndOfPattern) {
    dumpState_ = kAwaitingNumber;
  } else {
    Copy(byte);
  }
}

void PatternDumpCopier::StartPatternOrEndList(uint8_t byte) {
  ClosePattern();
  if (byte == kEndOfList) {
    dumpState_ = kListEnded;
    return;
  }
  dumpState_ = kDroppedHeadByte;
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
  index_[byte] = {static_cast<int32_t>(position), 0};
  currentPattern_ = byte;
}

// The pattern under way ends where the next pattern number or the end of
// the list stands.
void PatternDumpCopier::ClosePattern() {
  if (currentPattern_ < 0) return;
  IndexEntry& entry = index_[currentPattern_];
  int64_t length = library_.Position() - entry.recordOffset;
  if (length > std::numeric_limits<uint16_t>::max()) {
    Warn("pattern " + std::to_string(currentPattern_) +
         " is longer than 65535 bytes; its index length is kept at 65535");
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
