#include "accomp/convert_backing_track.h"

#include "io/vortan_error.h"

namespace vortan {

// Placeholder until the accompaniment is built: a song with a backing track
// ends with a clear error rather than a wrong file.
void ConvertBackingTrack(RunState& run, TextFile&, TextFile&, BinaryFile&,
                         BinaryFile&) {
  throw VortanError(kGeneralFailure,
                    run.FileName(".EX") +
                        ": songs with a backing track are not supported yet");
}

}  // namespace vortan
