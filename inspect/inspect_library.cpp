#include <array>
#include <optional>
#include <string>

#include "accomp/part_stream_ends.h"
#include "capture/pattern_library_format.h"
#include "inspect/capture_info.h"
#include "io/binary_file.h"
#include "io/vortan_error.h"
#include "track/track.h"
#include "track/track_data_decoder.h"

namespace vortan {
namespace {

// Record bytes 0-2 header, 3-10 name, 11-18 part offsets.
constexpr int kRecordHeadBytes = kRecordProgramsAt;

int CountEvents(const Track& track) {
  int count = 0;
  for (const TrackEvent* e = track.head()->next; e != track.end(); e = e->next)
    ++count;
  return count;
}

// The events of a part, counted by a scan that remembers what it read, so
// that parts sharing one run of events are read once; nullopt when the part
// runs past the end of the file. A stream that runs on past the scan's
// limit is decoded, so that what the decoder says of it (a time beyond 32
// bits) is said here too; within the limit it cannot be.
std::optional<int> PartEvents(BinaryFile& library, PartStreamEnds& ends,
                              uint32_t recordOffset, uint16_t partOffset) {
  // Part offsets count from the dump head; the record keeps 23 bytes of it.
  uint16_t fromEventData = static_cast<uint16_t>(partOffset - kDumpEventDataAt);
  int64_t start = int64_t{recordOffset} + kRecordEventDataAt + fromEventData;
  PartStream stream = ends.Scan(library, library.Size(), start);
  if (stream.end == PartStreamEnd::kEndByte)
    return static_cast<int>(stream.events);
  if (stream.end == PartStreamEnd::kEndOfFile) return std::nullopt;
  Track part;
  try {
    DecodeTrackData(library, start, part);
  } catch (const VortanError& error) {
    if (error.number() != kReadFailure) throw;
    return std::nullopt;
  }
  return CountEvents(part);
}

PatternInfo DescribePattern(BinaryFile& library, PartStreamEnds& ends,
                            int number, const IndexEntry& entry) {
  uint32_t recordOffset = static_cast<uint32_t>(entry.recordOffset);
  std::array<uint8_t, kRecordHeadBytes> head;
  library.Seek(recordOffset);
  library.Read(head.data(), head.size());
  PatternInfo info;
  info.number = number;
  info.numerator = head[0];
  info.denominator = head[1];
  info.bars = head[2] + 1;
  info.name.assign(head.begin() + kRecordNameAt,
                   head.begin() + kRecordNameAt + kRecordNameLength);
  info.length = entry.recordLength;
  for (int p = 0; p < kPartCount; ++p) {
    uint8_t high = head[kRecordPartOffsetsAt + 2 * p];
    if (high == kAbsentPart) continue;
    uint16_t offset = static_cast<uint16_t>(
        high << 8 | head[kRecordPartOffsetsAt + 2 * p + 1]);
    // A part past the end damages this pattern, not the library.
    std::optional<int> events = PartEvents(library, ends, recordOffset, offset);
    if (events) {
      info.partEvents[p] = *events;
    } else {
      info.damagedParts[p] = true;
    }
  }
  return info;
}

}  // namespace

LibraryInfo InspectLibrary(FileSystem& fs, const std::string& libraryFile) {
  BinaryFile library = BinaryFile::OpenForReading(fs, libraryFile);
  std::array<uint8_t, kIndexSize> index;
  library.Read(index.data(), index.size());
  LibraryInfo info;
  info.file = libraryFile;
  PartStreamEnds ends;
  for (int n = 0; n < kPatternsPerLibrary; ++n) {
    IndexEntry entry = DecodeIndexEntry(index.data() + n * kIndexEntrySize);
    if (entry.recordLength == 0) continue;
    info.patterns.push_back(DescribePattern(library, ends, n, entry));
  }
  library.Close();
  return info;
}

}  // namespace vortan
