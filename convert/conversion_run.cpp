#include "convert/conversion_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "accomp/convert_backing_track.h"
#include "convert/plain_conductor_track.h"
#include "convert/song_image_splitter.h"
#include "convert/track_count.h"
#include "io/text_file.h"
#include "output/file_headers.h"

namespace vortan {
namespace {

constexpr int kAccompanimentTracks = 4;
constexpr size_t kMaxCopiedLine = 255;

// Appends the lines of the temporary track text to the text result, each cut
// to 255 characters, then deletes the temporary.
void CopyTrackText(RunState& run, TextFile& trackText, TextFile& textResult) {
  std::string name = trackText.name();
  trackText.Close();
  TextFile lines = TextFile::OpenForReading(run.fs, name);
  lines.CopyLinesTo(textResult, kMaxCopiedLine);
  lines.Close();
  run.fs.Remove(name);
}

// Appends the bytes of the temporary track data to the MIDI result, then
// deletes the temporary. A file that ends before its size is a read failure.
void CopyTrackData(RunState& run, BinaryFile& trackData,
                   BinaryFile& midiResult) {
  std::vector<uint8_t> chunk(64 * 1024);
  int64_t size = trackData.Size();
  trackData.Seek(0);
  for (int64_t left = size; left > 0;) {
    size_t step = static_cast<size_t>(
        std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
    trackData.Read(chunk.data(), step);
    midiResult.Write(chunk.data(), step);
    left -= static_cast<int64_t>(step);
  }
  trackData.Close();
  run.fs.Remove(trackData.name());
}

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

void RunConversion(RunState& run, BinaryFile& songImage) {
  run.backingFlags = {};
  run.trackCount = 1;
  BinaryFile trackData = BinaryFile::Create(run.fs, run.FileName(".$MD"));
  TextFile trackText = TextFile::Create(run.fs, run.FileName(".$SQ"));

  SplitSongImage(run, songImage, trackText, trackData);
  WarnWhenNoSongData(run);
  songImage.Close();
  run.fs.Remove(songImage.name());

  BinaryFile midiResult = BinaryFile::Create(run.fs, run.ResultName(".MID"));
  TextFile textResult = TextFile::Create(run.fs, run.ResultName(".SLG"));
  if (run.backingFlags[0]) {
    AddToTrackCount(run, kAccompanimentTracks);
    WriteFileHeaders(textResult, midiResult,
                     static_cast<uint16_t>(run.trackCount));
    ConvertBackingTrack(run, textResult, trackText, midiResult, trackData);
  } else {
    WriteFileHeaders(textResult, midiResult,
                     static_cast<uint16_t>(run.trackCount));
    WritePlainConductorTrack(run, textResult, midiResult);
  }

  CopyTrackText(run, trackText, textResult);
  textResult.Close();
  CopyTrackData(run, trackData, midiResult);
  midiResult.Close();
}

}  // namespace vortan
