#pragma once

#include <cstdint>
#include <vector>

#include "track/chord_mapping.h"
#include "track/track.h"

namespace vortan {

// One chord change of an accompaniment play, at a tick of the play copy.
struct ChordChange {
  int32_t time;
  Chord chord;
};

// Moves every note that sounds after a change's time onto its chord,
// splitting a note that sounds across it, for each change in order, in one pass
// over the track when the times strictly increase: each change only walks
// from where the previous change's time begins to where the next change
// takes over. Where the times do not increase, the pass starts afresh.
void MapChordChanges(Track& track, const std::vector<ChordChange>& changes,
                     MappingKind kind);

}  // namespace vortan
