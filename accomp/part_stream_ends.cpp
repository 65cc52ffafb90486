#include "accomp/part_stream_ends.h"

#include <vector>

#include "io/vortan_error.h"
#include "track/track_data_decoder.h"

namespace vortan {
namespace {

constexpr uint32_t kAtFileEnd = UINT32_MAX;

}  // namespace

PartStreamEnds::Known& PartStreamEnds::At(int64_t position) {
  // A scan goes on within one page for many positions.
  int64_t index = position >> kPageBits;
  if (lastPage_ == nullptr || index != lastIndex_) {
    std::unique_ptr<Page>& page = pages_[index];
    if (!page) page = std::make_unique<Page>();  // nothing known
    lastPage_ = page.get();
    lastIndex_ = index;
  }
  return (*lastPage_)[static_cast<size_t>(position) & ((1 << kPageBits) - 1)];
}

// Walks from code to code until the end byte, the end of the file, or a
// code whose end is known, then tells every code passed where it ends and
// how many events follow it. Positions fit 32 bits: a part starts within
// 64 KB of a record, whose offset is a signed 32-bit number.
PartStream PartStreamEnds::Scan(BinaryFile& file, int64_t fileSize,
                                int64_t start) {
  const int64_t limit = start + kMaxPartBytes;
  struct Passed {
    int64_t position;
    bool event;
  };
  std::vector<Passed> passed;
  Known found;
  file.Seek(start);
  for (int64_t position = start; found.end == 0;) {
    if (position >= fileSize) {
      found.end = kAtFileEnd;
    } else if (position >= limit) {
      return {PartStreamEnd::kTooLong, 0};  // nothing is learnt
    } else if (At(position).end != 0) {
      found = At(position);
    } else {
      uint8_t code = file.ReadByte();
      if (code == kStreamEnd) {
        found.end = static_cast<uint32_t>(position + 1);
        At(position) = found;
        break;
      }
      passed.push_back({position, IsEventCode(code)});
      int operands = StreamOperandCount(code);
      for (int i = 0; i < operands && position + 1 + i < fileSize; ++i)
        file.ReadByte();
      position += 1 + operands;
    }
  }
  for (auto p = passed.rbegin(); p != passed.rend(); ++p) {
    if (p->event && found.end != kAtFileEnd) ++found.events;
    At(p->position) = found;
  }
  if (found.end != kAtFileEnd && found.end - 1 < limit)
    return {PartStreamEnd::kEndByte, found.events};
  return {
      fileSize < limit ? PartStreamEnd::kEndOfFile : PartStreamEnd::kTooLong,
      0};
}

PartStreamEnd PartStreamEnds::Find(BinaryFile& file, int64_t fileSize,
                                   int64_t start) {
  PartStreamEnd end = Scan(file, fileSize, start).end;
  if (end == PartStreamEnd::kTooLong)
    throw IoError(kReadFailure, "no end byte within 1 MB of a pattern part in",
                  file.name());
  return end;
}

}  // namespace vortan
