#include "convert/song_image_splitter.h"

#include <array>
#include <string>

#include "convert/song_track_decoder.h"
#include "convert/track_count.h"

namespace vortan {
namespace {

constexpr uint8_t kSectionStart = 0xF0;
constexpr uint8_t kSectionEnd = 0xF2;
constexpr int kBackingHeaderRole = 4;
constexpr uint32_t kMaxPresentOffset = 0xFE00;
constexpr int kBackingHeaderSize = 8;

// The bytes from the song image's position up to its next 0xF2 (which is
// consumed, not copied), as a section file.
BinaryFile CutSection(const RunContext& run, BinaryFile& songImage,
                      int section) {
  std::string bytes;
  for (uint8_t byte = songImage.ReadByte(); byte != kSectionEnd;
       byte = songImage.ReadByte())
    bytes.push_back(static_cast<char>(byte));
  return SectionFile(run.FileName(".$S" + std::to_string(section + 1)), bytes);
}

// The song image stands right after the id of a backing header. The latest
// header alone decides what the song's backing track is: its sections, or
// none when its structure stream is absent.
std::optional<BackingSections> SplitBackingHeader(const RunContext& run,
                                                  BinaryFile& songImage) {
  std::array<bool, kBackingSectionCount> present;
  std::array<uint32_t, kBackingSectionCount> offsets;
  for (int p = 0; p < kBackingSectionCount; ++p) {
    uint32_t high = songImage.ReadByte();
    uint32_t offset = high * 256 + songImage.ReadByte();
    present[p] = offset <= kMaxPresentOffset;
    // Offsets count from the header's 0xF0; the reduction wraps at 16 bits.
    offsets[p] = (offset - kBackingHeaderSize) & 0xFFFF;
  }
  if (!present[0]) return std::nullopt;

  BackingSections sections;
  int64_t afterHeader = songImage.Position();
  for (int p = 0; p < kBackingSectionCount; ++p) {
    if (!present[p]) continue;
    songImage.Seek(afterHeader + offsets[p]);
    sections.streams[p] = CutSection(run, songImage, p);
  }
  return sections;
}

}  // namespace

SongImageParts SplitSongImage(const RunContext& run, const SongHeader& header,
                              BinaryFile& songImage, RunOutput& output) {
  SongImageParts parts;
  while (!songImage.AtEnd()) {
    if (songImage.ReadByte() != kSectionStart) continue;
    int role = songImage.ReadByte() % 5;
    if (role == kBackingHeaderRole) {
      parts.backing.reset();
      parts.backing = SplitBackingHeader(run, songImage);
    } else {
      parts.trackCount = AddToTrackCount(run, parts.trackCount, 1);
      parts.recordedTrackEnds.push_back(
          ConvertSongTrack(run, header, role + 1, songImage, output));
    }
  }
  return parts;
}

}  // namespace vortan
