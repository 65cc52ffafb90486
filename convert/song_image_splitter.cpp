#include "convert/song_image_splitter.h"

#include <array>

#include "convert/song_track_decoder.h"
#include "convert/track_count.h"

namespace vortan {
namespace {

constexpr uint8_t kSectionStart = 0xF0;
constexpr uint8_t kSectionEnd = 0xF2;
constexpr int kBackingHeaderRole = 4;
constexpr uint32_t kMaxPresentOffset = 0xFE00;
constexpr int kBackingHeaderSize = 8;

std::string SectionFileName(const RunState& run, int section) {
  return run.FileName(".$S" + std::to_string(section + 1));
}

// Closes and deletes the section files cut out for an earlier backing header:
// the latest header alone decides what the song's backing track is.
void DiscardBackingSections(RunState& run) {
  for (int p = 0; p < kBackingSectionCount; ++p) {
    if (!run.backingSections[p]) continue;
    run.backingSections[p]->Close();
    run.backingSections[p].reset();
    run.scratch.Remove(SectionFileName(run, p));
  }
}

// Copies the bytes from the song image's position up to its next 0xF2 (which
// is consumed, not copied) into a new section file, left at its first byte.
BinaryFile CutSection(RunState& run, BinaryFile& songImage, int section) {
  BinaryFile file =
      BinaryFile::Create(run.scratch, SectionFileName(run, section));
  for (uint8_t byte = songImage.ReadByte(); byte != kSectionEnd;
       byte = songImage.ReadByte())
    file.WriteByte(byte);
  file.Seek(0);
  return file;
}

// The song image stands right after the id of a backing header.
void SplitBackingHeader(RunState& run, BinaryFile& songImage) {
  DiscardBackingSections(run);
  std::array<uint32_t, kBackingSectionCount> offsets;
  for (int p = 0; p < kBackingSectionCount; ++p) {
    uint32_t high = songImage.ReadByte();
    uint32_t offset = high * 256 + songImage.ReadByte();
    run.backingFlags[p] = offset <= kMaxPresentOffset;
    // Offsets count from the header's 0xF0; the reduction wraps at 16 bits.
    offsets[p] = (offset - kBackingHeaderSize) & 0xFFFF;
  }
  if (!run.backingFlags[0]) return;

  int64_t afterHeader = songImage.Position();
  for (int p = 0; p < kBackingSectionCount; ++p) {
    if (!run.backingFlags[p]) continue;
    songImage.Seek(afterHeader + offsets[p]);
    run.backingSections[p] = CutSection(run, songImage, p);
  }
}

}  // namespace

void SplitSongImage(RunState& run, BinaryFile& songImage, RunOutput& output) {
  while (!songImage.AtEnd()) {
    if (songImage.ReadByte() != kSectionStart) continue;
    int role = songImage.ReadByte() % 5;
    if (role == kBackingHeaderRole) {
      SplitBackingHeader(run, songImage);
    } else {
      AddToTrackCount(run, 1);
      ConvertSongTrack(run, role + 1, songImage, output);
    }
  }
}

}  // namespace vortan
