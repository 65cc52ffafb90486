#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/capture_encoder.h"

namespace demo {

using Bytes = std::vector<uint8_t>;

// The demo's captures, as the sequencer's bulk dump writes them: the ten
// bytes of every block's field are zeros but for the kind letter at their
// end.

// An all-pattern capture of the pattern dump (kind letter "P").
Bytes AllPatternCapture(const Bytes& patternDump);

// A song capture (kind letter "Q") of the song header and the song image.
Bytes SongCapture(const vortan::encoder::SongHeaderFields& songHeader,
                  const Bytes& songImage);

// Writes bytes to path; throws std::runtime_error when that fails.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace demo
