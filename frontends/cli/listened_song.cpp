/*
 * Loads a song for listening, either by reading a MIDI file whole or by converting a song capture
 * with its results kept in memory. The file's name alone decides which. For a capture, the
 * conversion gives the MIDI bytes, and a separate inspection of the same capture gives the parts
 * and the measure starts. Warnings are held during both steps, so that the one caused by missing
 * libraries can be folded into the message about those, and are said even when a step fails.
 */
#include "frontends/cli/listened_song.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "accomp/pattern_library.h"
#include "convert/convert_capture.h"
#include "frontends/cli/capture_paths.h"
#include "frontends/cli/held_warnings.h"
#include "frontends/cli/results_in_memory.h"
#include "inspect/capture_info.h"
#include "inspect/song_summary.h"
#include "io/binary_file.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr int32_t kPlainMeasureTicks = 384;  // 4/4 at 96 ticks a quarter

struct AccompanimentPart {
  const char* name;
  int channel;
};
// Channels count from 0, so the drums' 9 is MIDI channel 10.
constexpr std::array<AccompanimentPart, 4> kAccompaniment = {
    {{"chord1", 4}, {"chord2", 5}, {"bass", 6}, {"drums", 9}}};

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which bytes of a UTF-8 name can be where char is
  // signed.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ReadWhole(FileSystem& fs, const std::string& path) {
  BinaryFile file = BinaryFile::OpenForReading(fs, path);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  file.Close();
  return bytes;
}

std::vector<SongPart> PartsOf(const SongInfo& song) {
  std::vector<SongPart> parts;
  // The inspection counts channels from 1, SongPart from 0.
  for (const RecordedTrackInfo& track : song.tracks)
    parts.push_back({"track" + std::to_string(track.track), track.channel - 1});
  if (song.backing)
    for (const AccompanimentPart& part : kAccompaniment)
      parts.push_back({part.name, part.channel});
  return parts;
}

std::vector<MeasureStart> MeasuresOf(const SongInfo& song) {
  std::vector<MeasureStart> measures;
  int64_t tick = 0;
  if (song.backing) {
    // Each start is the sum of the lengths before it: measures of 384, 288 and 384 ticks start at
    // 0, 384 and 672.
    for (const MeasureInfo& measure : song.backing->measures) {
      measures.push_back({tick, measure.measure,
                          std::string(SectionName(measure.playingSection))});
      tick += measure.lengthTicks;
    }
    return measures;
  }
  // Without a backing track every measure is taken as 4/4, so measure 3 starts at tick 768.
  for (int number = 1; number <= MeasureCount(song); ++number) {
    measures.push_back({tick, number, ""});
    tick += kPlainMeasureTicks;
  }
  return measures;
}

// Parts and measures stay empty; PartsToName takes the lack of parts as the sign to name channels
// instead.
ListenedSong LoadMidiFile(const std::string& file, FileSystem& fs) {
  ListenedSong song;
  song.file = file;
  song.resultBase = WithoutExtension(file);
  song.midi = ReadWhole(fs, file);
  return song;
}

ListenedSong ConvertInMemory(const std::string& file,
                             const std::string& libraryDirectory,
                             CliConsole& console, FileSystem& fs) {
  std::optional<FoundCapture> found = FindCapture(fs, file);
  if (!found)
    throw VortanError(kFileNotFound,
                      NoCaptureMessage(fs, file, "song capture"));
  const std::string& base = found->base;
  const std::string& capture = found->path;
  if (KindOfCapture(fs, capture) != CaptureKind::kSong)
    throw VortanError(kGeneralFailure, capture + " is not a song capture");
  ConversionRequest request;
  request.baseName = base;
  request.libraryDirectory = LibraryDirectory(fs, base, libraryDirectory);
  request.outputBase = base;
  ResultsInMemory memory(fs);
  // The warning that follows from missing libraries is said within what
  // vort says about those, as vort convert says it.
  HeldWarnings warnings(console);
  SongInfo info;
  try {
    if (ConvertCapture(request, warnings, memory) !=
        ConversionResult::kConverted)
      throw VortanError(kGeneralFailure, capture + " is not a song capture");
    // Uses the same library folder as the conversion, so that the measures described are looked up
    // from the same libraries as the MIDI data.
    info = InspectCapture(fs, capture, request.libraryDirectory).song;
  } catch (...) {
    // HeldWarnings says nothing when it is destroyed, so without this the warnings would be lost
    // with the exception. None is folded, as no message about missing libraries follows.
    warnings.Release(false);
    throw;
  }
  warnings.ReleaseWithMissingLibraries(capture, request.libraryDirectory, info);
  ListenedSong song;
  song.file = capture;
  song.resultBase = base;
  // The name must match the outputBase of the request, under which the conversion wrote its
  // result.
  song.midi = memory.Contents(base + ".MID");
  song.parts = PartsOf(info);
  song.measures = MeasuresOf(info);
  return song;
}

}  // namespace

bool IsMidiFileName(const std::string& file) {
  std::string lower = Lower(file);
  // The name must be longer than the extension, so ".mid" alone does not count, and the
  // subtraction below cannot wrap around.
  for (const std::string extension : {".mid", ".midi"})
    if (lower.size() > extension.size() &&
        lower.compare(lower.size() - extension.size(), extension.size(),
                      extension) == 0)
      return true;
  return false;
}

ListenedSong LoadListenedSong(const std::string& file,
                              const std::string& libraryDirectory,
                              CliConsole& console, FileSystem& fs) {
  if (IsMidiFileName(file)) return LoadMidiFile(file, fs);
  return ConvertInMemory(file, libraryDirectory, console, fs);
}

}  // namespace vortan
