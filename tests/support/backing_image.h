#pragma once

#include <string>

namespace vortan::test {

// The backing part of a song image: the header F0 04 with the offsets of
// the structure, chord and tempo streams (counted from the header's F0),
// then the three streams, each closed by F2.
std::string BackingImage(const std::string& structure,
                         const std::string& chords, const std::string& tempo);

}  // namespace vortan::test
