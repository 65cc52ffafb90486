#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vortan {

// The four accompaniment parts of a pattern, in the order its record and
// the song header hold them.
enum class Part : uint8_t { kChord1, kChord2, kBass, kDrums };

constexpr int kPartCount = 4;

constexpr std::array<Part, kPartCount> kParts = {Part::kChord1, Part::kChord2,
                                                 Part::kBass, Part::kDrums};

// The part's place in that order, 0 to 3, which also indexes the tables by
// part.
constexpr size_t PartIndex(Part part) { return static_cast<size_t>(part); }

}  // namespace vortan
