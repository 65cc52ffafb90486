#pragma once

#include <array>
#include <optional>
#include <string>

#include "io/binary_file.h"

namespace vortan {

constexpr int kBackingSectionCount = 3;

// The backing track as the song image holds it: its structure, chord and
// tempo streams, each a file in memory of its own, open at its first byte,
// or absent. The decoding of the backing track takes them over and closes
// each once it is read.
struct BackingSections {
  std::array<std::optional<BinaryFile>, kBackingSectionCount> streams;
};

// A section file named name holding bytes, open at its first byte; it lives
// in memory only, as long as it is open.
BinaryFile SectionFile(const std::string& name, const std::string& bytes);

}  // namespace vortan
