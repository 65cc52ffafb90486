/*
 * Builds the conductor track from the song header alone and hands it to the output as one finished
 * track.
 */
#include "convert/plain_conductor_track.h"

#include "track/track.h"

namespace vortan {

void WritePlainConductorTrack(const SongHeader& header, RunOutput& output) {
  Track track(0);
  track.AddTrackNumber(0, 1);
  track.AddText(0, header.SongName());
  track.AddTimeSignature(0, 4, 4);
  if (header.Tempo() != 0) track.AddTempo(0, header.Tempo());
  output.AddConductorTrack(track);
}

}  // namespace vortan
