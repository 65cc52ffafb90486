/*
 * Converts one recorded track in a single pass: set-up events at time 0 from the song header, then
 * the events decoded from the song image, all in one Track that goes to output when complete.
 */
#include "convert/song_track_decoder.h"

#include <algorithm>
#include <string>

#include "track/track_data_decoder.h"

namespace vortan {
namespace {

constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kPanController = 10;
constexpr uint8_t kMaxDataByte = 127;

}  // namespace

int32_t ConvertSongTrack(const RunContext& run, const SongHeader& header, int k,
                         BinaryFile& songImage, RunOutput& output) {
  ProgressConsole& console = run.console;
  console.Write("Track" + std::to_string(k + 1) + "(CH " + std::to_string(k) +
                ") Convert[");
  console.Write("..Reading..");

  Track track(0);
  track.AddTrackNumber(0, static_cast<uint8_t>(k + 1));
  track.AddChannel(0, static_cast<uint8_t>(k));
  // A header byte can reach 255, a MIDI data byte only 127, so 200 becomes 127.
  track.AddProgram(0, std::min(header.TrackProgram(k), kMaxDataByte));
  track.AddControl(0, kVolumeController,
                   std::min(header.TrackVolume(k), kMaxDataByte));
  // One pan step in the header is 8 MIDI steps: 8 gives 64, the middle, and 16 gives 128, held at
  // 127.
  track.AddControl(0, kPanController,
                   static_cast<uint8_t>(std::min(header.TrackPan(k) * 8, 127)));
  int32_t end = DecodeTrackData(songImage, songImage.Position(), track);

  console.Write("..Writing..");
  output.AddTrack(track);
  console.WriteLine("] End");
  return end;
}

}  // namespace vortan
