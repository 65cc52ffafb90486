#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "output/daw_midi_writer.h"
#include "output/track_writer.h"

namespace vortan {

// The writers of a conversion's results, in the order the results are
// created and committed: the MIDI file (".MID"), for DAWs with daw's marks,
// then the SLG text form (".SLG"). startTime is added to the first delta of
// every track.
std::vector<std::unique_ptr<TrackWriter>> ResultWriters(
    int32_t startTime, const DawMarks* daw = nullptr);

}  // namespace vortan
