#include "convert/track_count.h"

#include "io/vortan_error.h"

namespace vortan {

void AddToTrackCount(RunState& run, uint32_t added) {
  if (added > kMaxTrackCount - run.trackCount)
    throw VortanError(kGeneralFailure,
                      run.FileName(".EX") + ": the song needs more than " +
                          std::to_string(kMaxTrackCount) +
                          " tracks, more than a MIDI file can hold");
  run.trackCount += added;
}

}  // namespace vortan
