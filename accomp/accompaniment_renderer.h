#pragma once

#include <cstdint>

#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "output/run_output.h"

namespace vortan {

// The accompaniment tracks never hold more events than this together, nor
// are more events decoded from the pattern libraries; a song that needs
// more is refused with a clear error rather than filling the memory.
constexpr int64_t kMaxAccompanimentEvents = 3'000'000;

// Plays the patterns of the measure table into tracks 6 to 9 (channels 5,
// 6, 7, 10) and hands them to output in this order.
// Progress: one "." per pattern start, the line end, then a line per track.
void RenderAccompaniment(const RunContext& run, const SongHeader& header,
                         const MeasureTable& table, PatternLibrary& library,
                         RunOutput& output,
                         int64_t maxEvents = kMaxAccompanimentEvents);

}  // namespace vortan
