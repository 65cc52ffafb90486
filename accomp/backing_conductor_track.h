#pragma once

#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "output/run_output.h"

namespace vortan {

// Track 1 of a song with a backing track, handed to output as the
// conductor track: the song name twice, a marker for every measure that
// starts a present pattern, a time signature wherever it changes and the
// tempo of every beat that has one. Writes "..Writing.." to the progress
// console.
void WriteBackingConductorTrack(const RunContext& run, const SongHeader& header,
                                const MeasureTable& table,
                                PatternLibrary& library, RunOutput& output);

}  // namespace vortan
