#include "accomp/part_stream_ends.h"

#include <vector>

#include "io/vortan_error.h"
#include "track/track_data_decoder.h"

namespace vortan {
namespace {

constexpr uint32_t kAtFileEnd = UINT32_MAX;

}  // namespace

uint32_t& PartStreamEnds::Known(int64_t position) {
  std::unique_ptr<Page>& page = pages_[position >> kPageBits];
  if (!page) page = std::make_unique<Page>();  // zeroed: nothing known
  return (*page)[static_cast<size_t>(position) & ((1 << kPageBits) - 1)];
}

// Walks from code to code until the end byte, the end of the file, or a
// code whose end is known, then tells every code passed where it ends.
// Positions fit 32 bits: a part starts within 64 KB of a record, whose
// offset is a signed 32-bit number.
PartStreamEnd PartStreamEnds::Find(BinaryFile& file, int64_t fileSize,
                                   int64_t start) {
  const int64_t limit = start + kMaxPartBytes;
  std::vector<int64_t> passed;
  uint32_t end = 0;
  file.Seek(start);
  for (int64_t position = start; end == 0;) {
    if (position >= fileSize) {
      end = kAtFileEnd;
    } else if (position >= limit) {
      break;  // beyond the limit of this start; nothing is learnt
    } else if (uint32_t known = Known(position); known != 0) {
      end = known;
    } else {
      passed.push_back(position);
      uint8_t code = file.ReadByte();
      if (code == kStreamEnd) {
        end = static_cast<uint32_t>(position + 1);
      } else {
        int operands = StreamOperandCount(code);
        for (int i = 0; i < operands && position + 1 + i < fileSize; ++i)
          file.ReadByte();
        position += 1 + operands;
      }
    }
  }
  for (int64_t position : passed) Known(position) = end;
  bool endByteInTime = end != 0 && end != kAtFileEnd && end - 1 < limit;
  if (endByteInTime) return PartStreamEnd::kEndByte;
  if (fileSize < limit) return PartStreamEnd::kEndOfFile;
  throw IoError(kReadFailure, "no end byte within 1 MB of a pattern part in",
                file.name());
}

}  // namespace vortan
