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
constexpr int32_t kStartTime = 0;

// A song image without a recorded track or a backing track still converts
// (to the conductor track alone), but it is almost always a broken capture:
// one transferred in text mode, with CR LF turned into LF, looks like this.
void WarnWhenNoSongData(const RunContext& run, const SongImageParts& parts) {
  if (parts.trackCount == 1 && !parts.backing)
    run.Warn(
        "the capture holds no song data (a capture transferred in text mode, "
        "with CR LF turned into LF, gives this)");
}

}  // namespace

ConvertedSong RunConversion(const RunContext& run, const SongHeader& header,
                            BinaryFile& songImage,
                            const std::string& outputBase,
                            const DawMarks* daw) {
  RunOutput output(run.fs, outputBase, ResultWriters(kStartTime, daw),
                   RunOutput::WaitingRoomFor(songImage.Size()));
  SongImageParts parts = SplitSongImage(run, header, songImage, output);
  WarnWhenNoSongData(run, parts);
  songImage.Close();

  ConvertedSong made{header, std::move(parts.recordedTrackEnds), {}};
  uint32_t trackCount = parts.trackCount;
  if (parts.backing)
    trackCount = AddToTrackCount(run, trackCount, kAccompanimentTracks);
  output.StartResults(static_cast<uint16_t>(trackCount));
  if (parts.backing) {
    made.backing =
        ConvertBackingTrack(run, header, std::move(*parts.backing), output);
  } else {
    WritePlainConductorTrack(header, output);
  }
  // The progress shown before the results are put in place: a failure to
  // show it then still leaves the folder as it was.
  run.console.Flush();
  output.Commit();
  return made;
}

}  // namespace vortan
