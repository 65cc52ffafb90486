#include "convert/conversion_run.h"

#include "accomp/convert_backing_track.h"
#include "convert/plain_conductor_track.h"
#include "convert/song_image_splitter.h"
#include "convert/track_count.h"
#include "output/result_writers.h"
#include "output/run_output.h"

namespace vortan {
namespace {

constexpr int kAccompanimentTracks = 4;

// A song image without a recorded track or a backing track still converts
// (to the conductor track alone), but it is almost always a broken capture:
// one transferred in text mode, with CR LF turned into LF, looks like this.
void WarnWhenNoSongData(const RunState& run) {
  if (run.trackCount == 1 && !run.backingFlags[0])
    run.console.Warn(
        "Warning: the capture holds no song data (a capture transferred in "
        "text mode, with CR LF turned into LF, gives this)");
}

}  // namespace

void RunConversion(RunState& run, BinaryFile& songImage, const DawMarks* daw) {
  run.backingFlags = {};
  run.trackCount = 1;
  RunOutput output(run.fs, run.outputBase, ResultWriters(run.startTime, daw));

  SplitSongImage(run, songImage, output);
  WarnWhenNoSongData(run);
  songImage.Close();
  run.scratch.Remove(songImage.name());

  if (run.backingFlags[0]) AddToTrackCount(run, kAccompanimentTracks);
  output.StartResults(static_cast<uint16_t>(run.trackCount));
  if (run.backingFlags[0]) {
    ConvertBackingTrack(run, output);
  } else {
    WritePlainConductorTrack(run, output);
  }
  output.Commit();
}

}  // namespace vortan
