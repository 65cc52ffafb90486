/*
 * Raises the track count and stops the run before the count can pass the limit.
 */
#include "convert/track_count.h"

#include <string>

#include "io/vortan_error.h"

namespace vortan {

uint32_t AddToTrackCount(const RunContext& run, uint32_t trackCount,
                         uint32_t added) {
  // Comparing with the room left avoids a wrapping sum, provided trackCount is within the limit:
  // at 65533 there is room for 2, so adding 4 throws.
  if (added > kMaxTrackCount - trackCount)
    throw VortanError(kGeneralFailure,
                      run.FileName(".EX") + ": the song needs more than " +
                          std::to_string(kMaxTrackCount) +
                          " tracks, more than a MIDI file can hold");
  return trackCount + added;
}

}  // namespace vortan
