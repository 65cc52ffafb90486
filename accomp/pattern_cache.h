#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "accomp/part_stream_ends.h"
#include "accomp/pattern_library.h"
#include "capture/part.h"
#include "track/track.h"

namespace vortan {

// The four parts of one pattern of the library, decoded as far as its
// longest play reaches.
struct PatternParts {
  std::array<bool, kPartCount> present{};
  std::array<uint8_t, kPartCount> programs{};
  std::array<Track, kPartCount> tracks;
};

// Decoded patterns by section and pattern number. Every play a pattern
// will have is told first (Plays); each pattern is then read and decoded
// once, as far as its longest play reaches, since a play uses nothing at
// its length or later, and held to the end of the run. What is held is
// counted: it is never more than the plays themselves keep.
class PatternCache {
 public:
  explicit PatternCache(PatternLibrary& library) : library_(library) {}

  // A play of the pattern lasts span ticks.
  void Plays(SectionKind section, uint8_t pattern, int32_t span);
  // The decoded parts of a present pattern.
  const PatternParts& Get(SectionKind section, uint8_t pattern);
  // The events decoded so far.
  int64_t decodedEvents() const { return decodedEvents_; }

 private:
  struct Entry {
    int32_t span = 0;
    std::unique_ptr<PatternParts> parts;
  };

  std::unique_ptr<PatternParts> Read(SectionKind section, uint8_t pattern,
                                     int32_t span);

  PatternLibrary& library_;
  std::map<int, Entry> entries_;
  std::array<PartStreamEnds, kSectionKindCount> streamEnds_;
  int64_t decodedEvents_ = 0;
};

}  // namespace vortan
