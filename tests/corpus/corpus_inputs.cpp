/*
 * Builds large corpus inputs from a short recipe, repeating one empty track section as often as
 * asked.
 */
#include "tests/corpus/corpus_inputs.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/capture_builder.h"

namespace vortan::test {

std::string GenerateInput(const std::string& recipe) {
  std::istringstream in(recipe);
  std::string kind;
  long count = -1;
  in >> kind >> count;
  if (kind == "song-with-tracks" && count >= 0) {
    SongCapture song;
    // The explicit length keeps the zero byte, which would otherwise end the string.
    const std::string emptyTrack("\xF0\x00\xF2", 3);
    for (long i = 0; i < count; ++i) song.image += emptyTrack;
    return song.Bytes();
  }
  throw std::runtime_error("unknown input recipe: " + recipe);
}

}  // namespace vortan::test
