#include "demo/pattern_dump.h"

#include <stdexcept>

namespace demo {
namespace {

constexpr uint8_t kEndOfPattern = 0xF1;
constexpr uint8_t kEndOfList = 0xF8;
constexpr int kDumpHeadSize = 40;
constexpr int kNameSize = 8;
constexpr uint8_t kAbsentPart = 0xFE;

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
Bytes DumpHead(const Pattern& pattern, const std::array<int, 4>& partOffsets) {
  if (pattern.name.size() != kNameSize || pattern.bars < 1 ||
      pattern.bars > 256)
    throw std::invalid_argument("bad pattern " + pattern.name);
  Bytes head(kDumpHeadSize, 0);
  head[1] = PackedTimeSignature(pattern.numerator, pattern.denominator);
  head[2] = static_cast<uint8_t>(pattern.bars - 1);
  for (int i = 0; i < kNameSize; ++i)
    head[3 + i] = static_cast<uint8_t>(pattern.name[i]);
  for (int r = 0; r < 4; ++r) {
    int offset = partOffsets[r];
    head[11 + 2 * r] =
        offset < 0 ? kAbsentPart : static_cast<uint8_t>(offset >> 8);
    head[12 + 2 * r] = offset < 0 ? 0 : static_cast<uint8_t>(offset);
  }
  int program = 19;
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
    std::array<int, 4> partOffsets;
    for (int r = 0; r < 4; ++r) {
      partOffsets[r] = -1;
      if (!pattern.parts[r]) continue;
      partOffsets[r] = kDumpHeadSize + static_cast<int>(events.size());
      Bytes stream = EncodeNativeStream(pattern.parts[r]->notes);
      events.insert(events.end(), stream.begin(), stream.end());
    }
    CheckNotesFitBars(pattern);
    if (kDumpHeadSize + events.size() > 0xFDFF)
      throw std::invalid_argument("pattern too long: " + pattern.name);
    dump.push_back(static_cast<uint8_t>(pattern.number));
    Bytes head = DumpHead(pattern, partOffsets);
    dump.insert(dump.end(), head.begin(), head.end());
    dump.insert(dump.end(), events.begin(), events.end());
    dump.push_back(kEndOfPattern);
  }
  dump.push_back(kEndOfList);
  return dump;
}

}  // namespace demo
