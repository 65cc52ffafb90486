#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "capture/part.h"
#include "capture/section_kind.h"

namespace vortan {

constexpr int kSongHeaderSize = 40;

// The 40-byte song header of a song capture. Byte 33 holds the decoded tempo
// (beats per minute) once ReadSongHeader has run.
struct SongHeader {
  std::array<uint8_t, kSongHeaderSize> bytes{};

  // The eight characters at bytes 1 to 8, untrimmed.
  std::string SongName() const {
    return std::string(bytes.begin() + 1, bytes.begin() + 9);
  }
  uint8_t TrackProgram(int track) const { return bytes[8 + track]; }  // 1-4
  uint8_t TrackVolume(int track) const { return bytes[16 + track]; }  // 1-4
  uint8_t PartVolume(Part part) const { return bytes[21 + PartIndex(part)]; }
  uint8_t TrackPan(int track) const { return bytes[24 + track]; }  // 1-4
  uint8_t PartPan(Part part) const { return bytes[29 + PartIndex(part)]; }
  uint8_t Tempo() const { return bytes[33]; }
  bool UserSectionFlag() const { return bytes[35] != 0; }
  uint8_t StartPattern() const { return bytes[36]; }
  SectionKind StartSection() const {
    return static_cast<SectionKind>(bytes[37]);
  }
};

}  // namespace vortan
