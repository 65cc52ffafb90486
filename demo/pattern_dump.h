#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "capture/part.h"
#include "demo/capture_writer.h"
#include "demo/native_stream.h"

namespace demo {

// One of the four parts of a pattern: 1 and 2 chord parts, 3 the bass, 4 the
// drums. Chord and bass parts are written on a C major seventh chord; the
// converter moves their notes onto the song's chords.
struct PatternPart {
  int program;  // General MIDI program, 0-based
  std::vector<Note> notes;
};

struct Pattern {
  int number;        // 0-99
  std::string name;  // 8 characters
  int numerator;
  int denominator;  // 16, 8, 4 or 2
  int bars;         // 1 or more
  // In the order of vortan::Part; nullopt: no such part.
  std::array<std::optional<PatternPart>, vortan::kPartCount> parts;
};

// The sequencer's dump of a set of patterns (the all-pattern dump of
// capture/pattern_library_format.h): per pattern its number, the dump head,
// the four parts' event streams and the end byte; after the last pattern
// the end-of-list byte.
Bytes PatternDump(const std::vector<Pattern>& patterns);

}  // namespace demo
