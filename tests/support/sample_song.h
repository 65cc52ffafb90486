#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/capture_builder.h"

namespace vortan::test {

// A small song that reaches every stage of a conversion, for robustness
// tests and fuzzing seeds: two recorded tracks and a backing track with a
// repeat, a time-signature change, a Fill1 that leads to Vari, an Ending,
// chords with an anticipated chord and an on-bass note, and tempo changes
// with a ramp. It plays patterns from Normal.$LB, Fill1.$LB and Ending.$LB;
// the other four libraries are missing, so the Vari measure is silent.

// One stored pattern, as both the library file and the all-pattern dump
// hold it.
struct SamplePattern {
  uint8_t number;
  uint8_t packedTimeSignature;  // bits 3-6 numerator - 1, bits 0-2 16 / den
  uint8_t lastBarIndex;
  std::string name;                                 // 8 characters
  std::array<std::optional<std::string>, 4> parts;  // event data, ends F2
  std::array<uint8_t, 4> programs;
};

// The sample song as a capture: header fields and song image.
SongCapture SampleSong();
// Its bytes (".EX").
std::string SampleSongCapture();
// Library file name ("Normal.$LB") -> bytes, for the sections the song uses.
std::map<std::string, std::string> SampleLibraries();
// The patterns of one sample library, by section name ("Normal").
std::vector<SamplePattern> SamplePatterns(const std::string& section);

// An all-pattern capture whose blocks carry dump, padded with 0: its block
// sequence starts at offset 4, so that the first block's ten-byte field
// ends with the kind letter "P" at offset 15.
std::string PatternCapture(const std::string& dump);
// The dump of an all-pattern capture holding patterns, ended by 248.
std::string PatternDump(const std::vector<SamplePattern>& patterns);
// The pattern library file holding patterns.
std::string PatternLibraryBytes(const std::vector<SamplePattern>& patterns);

}  // namespace vortan::test
