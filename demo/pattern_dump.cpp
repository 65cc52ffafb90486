#include "demo/pattern_dump.h"

#include <algorithm>
#include <stdexcept>

#include "capture/pattern_library_format.h"

namespace demo {
namespace {

using vortan::kDumpHeadSize;
using vortan::kPartCount;

// Part offsets are counted from the dump head; one whose high byte were
// vortan::kAbsentPart would read as an absent part, so a pattern's head and
// event data stay below it.
constexpr int kMaxPartOffset = (vortan::kAbsentPart << 8) - 1;

// Bits 3 to 6: numerator - 1; bits 0 to 2: 16 / denominator.
uint8_t PackedTimeSignature(int numerator, int denominator) {
  if (numerator < 1 || numerator > 16 || denominator < 2 || 16 % denominator)
    throw std::invalid_argument("time signature cannot be packed");
  return static_cast<uint8_t>(((numerator - 1) << 3) | (16 / denominator));
}

// The dump head: an unused byte, the packed time signature, the last bar
// index, the name, the four part offsets (counted from the first byte of
// the head, high byte first), four program bytes (one per present part, in
// part order) and 17 unused bytes.
Bytes DumpHead(const Pattern& pattern,
               const std::array<int, kPartCount>& partOffsets) {
  if (pattern.name.size() != vortan::kRecordNameLength || pattern.bars < 1 ||
      pattern.bars > 256)
    throw std::invalid_argument("bad pattern " + pattern.name);
  Bytes head(kDumpHeadSize, 0);
  head[vortan::kDumpTimeSignatureAt] =
      PackedTimeSignature(pattern.numerator, pattern.denominator);
  head[vortan::kRecordLastBarAt] = static_cast<uint8_t>(pattern.bars - 1);
  std::copy(pattern.name.begin(), pattern.name.end(),
            head.begin() + vortan::kRecordNameAt);
  for (int r = 0; r < kPartCount; ++r) {
    int offset = partOffsets[r];
    uint8_t* at = &head[vortan::kRecordPartOffsetsAt + 2 * r];
    at[0] =
        offset < 0 ? vortan::kAbsentPart : static_cast<uint8_t>(offset >> 8);
    at[1] = offset < 0 ? 0 : static_cast<uint8_t>(offset);
  }
  int program = vortan::kRecordProgramsAt;
  for (const std::optional<PatternPart>& part : pattern.parts)
    if (part) head[program++] = static_cast<uint8_t>(part->program);
  return head;
}

// The converter cuts every play of a pattern after its bars.
void CheckNotesFitBars(const Pattern& pattern) {
  int length = pattern.bars * (4 * kTicksPerQuarter / pattern.denominator) *
               pattern.numerator;
  for (const std::optional<PatternPart>& part : pattern.parts) {
    if (!part) continue;
    for (const Note& note : part->notes)
      if (note.start >= length)
        throw std::invalid_argument("note beyond the end of " + pattern.name);
  }
}

}  // namespace

Bytes PatternDump(const std::vector<Pattern>& patterns) {
  Bytes dump;
  for (const Pattern& pattern : patterns) {
    Bytes events;
    std::array<int, kPartCount> partOffsets;
    for (int r = 0; r < kPartCount; ++r) {
      partOffsets[r] = -1;
      if (!pattern.parts[r]) continue;
      partOffsets[r] = kDumpHeadSize + static_cast<int>(events.size());
      Bytes stream = EncodeNativeStream(pattern.parts[r]->notes);
      events.insert(events.end(), stream.begin(), stream.end());
    }
    CheckNotesFitBars(pattern);
    if (kDumpHeadSize + events.size() > kMaxPartOffset)
      throw std::invalid_argument("pattern too long: " + pattern.name);
    dump.push_back(static_cast<uint8_t>(pattern.number));
    Bytes head = DumpHead(pattern, partOffsets);
    dump.insert(dump.end(), head.begin(), head.end());
    dump.insert(dump.end(), events.begin(), events.end());
    dump.push_back(vortan::kDumpEndOfPattern);
  }
  dump.push_back(vortan::kDumpEndOfList);
  return dump;
}

}  // namespace demo
