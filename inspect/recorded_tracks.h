#pragma once

#include <string_view>
#include <vector>

#include "inspect/capture_info.h"

namespace vortan {

// The recorded tracks of a run, read back from the text form the
// conversion wrote for them: one block per track, opened by "@Mtrk", one
// line per event with its absolute time, closed by "@END".
std::vector<RecordedTrackInfo> ReadRecordedTracks(std::string_view text);

}  // namespace vortan
