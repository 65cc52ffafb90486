#pragma once

#include <string>

namespace vortan::test {

// The bytes of a corpus input too large to commit, from its recipe:
//   song-with-tracks N   a song capture of N recorded tracks, each empty
// Throws std::runtime_error for an unknown recipe.
std::string GenerateInput(const std::string& recipe);

}  // namespace vortan::test
