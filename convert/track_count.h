#pragma once

#include <cstdint>

#include "accomp/run_state.h"

namespace vortan {

// The most tracks a MIDI file header can announce.
constexpr uint32_t kMaxTrackCount = 65535;

// Raises the run's track count by added. A song that would need more tracks
// than a MIDI file can hold ends the run with VortanError 1.
void AddToTrackCount(RunState& run, uint32_t added);

}  // namespace vortan
