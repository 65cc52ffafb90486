#pragma once

#include <cstdint>

#include "accomp/run_context.h"

namespace vortan {

// The most tracks a MIDI file header can announce.
constexpr uint32_t kMaxTrackCount = 65535;

// The track count raised by added. A song that would need more tracks than
// a MIDI file can hold ends the run with VortanError 1.
uint32_t AddToTrackCount(const RunContext& run, uint32_t trackCount,
                         uint32_t added);

}  // namespace vortan
