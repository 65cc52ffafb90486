#include "accomp/pattern_cache.h"

#include <algorithm>

#include "track/track_data_decoder.h"

namespace vortan {
namespace {

int Key(SectionKind section, uint8_t pattern) {
  return static_cast<int>(SectionIndex(section)) * kPatternsPerLibrary +
         pattern;
}

uint8_t DataByte(int value) {
  return static_cast<uint8_t>(std::min(value, 127));
}

int64_t CountEvents(const Track& track) {
  int64_t count = 0;
  for (const TrackEvent* e = track.head()->next; e != track.end(); e = e->next)
    ++count;
  return count;
}

}  // namespace

void PatternCache::Plays(SectionKind section, uint8_t pattern, int32_t span) {
  Entry& entry = entries_[Key(section, pattern)];
  entry.span = std::max(entry.span, span);
}

const PatternParts& PatternCache::Get(SectionKind section, uint8_t pattern) {
  Entry& entry = entries_[Key(section, pattern)];
  if (!entry.parts) entry.parts = Read(section, pattern, entry.span);
  return *entry.parts;
}

// A part whose stream ends with the file is decoded whole, so that the
// decoder reports it as it would without a span. Within the limit of
// kMaxPartBytes a stream cannot hold more than 32-bit times, so a part
// decoded only up to its span misses no error of the decoder either.
std::unique_ptr<PatternParts> PatternCache::Read(SectionKind section,
                                                 uint8_t pattern,
                                                 int32_t span) {
  auto parts = std::make_unique<PatternParts>();
  int64_t recordOffset = library_.Entry(section, pattern).recordOffset;
  BinaryFile& file = library_.File(section);
  uint8_t offsets[2 * kPartCount];
  file.Seek(recordOffset + kRecordPartOffsetsAt);
  file.Read(offsets, sizeof offsets);
  // The program bytes follow, one for each present part in part order.
  std::array<int64_t, kPartCount> starts{};
  for (int r = 0; r < kPartCount; ++r) {
    if (offsets[2 * r] == kAbsentPart) continue;
    uint16_t offset =
        static_cast<uint16_t>(offsets[2 * r] << 8 | offsets[2 * r + 1]);
    starts[r] = recordOffset + kRecordEventDataAt +
                static_cast<uint16_t>(offset - kDumpEventDataAt);
    parts->present[r] = true;
    parts->programs[r] = DataByte(file.ReadByte());
  }
  PartStreamEnds& ends = streamEnds_[SectionIndex(section)];
  for (int r = 0; r < kPartCount; ++r) {
    if (!parts->present[r]) continue;
    PartStreamEnd end = ends.Find(file, library_.FileSize(section), starts[r]);
    DecodeTrackData(file, starts[r], parts->tracks[r],
                    end == PartStreamEnd::kEndByte ? span : kNoEndTime);
    decodedEvents_ += CountEvents(parts->tracks[r]);
  }
  return parts;
}

}  // namespace vortan
