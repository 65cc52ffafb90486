/*
 * Works out a song's figures from its SongInfo alone: track and measure counts, playing time, and
 * the libraries it lacks. Positions are in ticks, 96 to the quarter note. With backing, the
 * measures supply the tempo changes and the measure count; without it, the header tempo and the
 * ends of the recorded tracks do.
 */
#include "inspect/song_summary.h"

#include <algorithm>
#include <map>

namespace vortan {
namespace {

constexpr int kAccompanimentTracks = 4;
constexpr int32_t kTicksPerQuarter = 96;
constexpr int32_t kPlainMeasureTicks = 4 * kTicksPerQuarter;
constexpr int kDefaultTempo = 120;

int32_t LastTrackTick(const SongInfo& song) {
  int32_t end = 0;
  for (const RecordedTrackInfo& track : song.tracks)
    end = std::max(end, track.endTick);
  return end;
}

// Tick -> beats per minute from there on.
std::map<int64_t, int> TempoMap(const SongInfo& song) {
  // An ordered map, because DurationSeconds needs the changes in tick order.
  std::map<int64_t, int> tempos;
  if (!song.backing) {
    // A header tempo of 0 leaves the map empty, and DurationSeconds then stays at its default of
    // 120.
    if (song.tempo != 0) tempos[0] = song.tempo;
    return tempos;
  }
  int64_t measureStart = 0;
  for (const MeasureInfo& measure : song.backing->measures) {
    // Slot 5 is beat 3: (5 - 1) / 2 * 96 places it 192 ticks into its measure.
    for (const TempoInfo& tempo : measure.tempos)
      tempos[measureStart + (tempo.slot - 1) / 2 * kTicksPerQuarter] =
          tempo.bpm;
    measureStart += measure.lengthTicks;
  }
  return tempos;
}

int64_t SongEndTick(const SongInfo& song) {
  int64_t end = LastTrackTick(song);
  if (song.backing) {
    int64_t measures = 0;
    for (const MeasureInfo& measure : song.backing->measures)
      measures += measure.lengthTicks;
    end = std::max(end, measures);
  }
  return end;
}

bool HasChords(const SongInfo& song) {
  if (!song.backing) return false;
  for (const MeasureInfo& measure : song.backing->measures)
    if (!measure.chords.empty()) return true;
  return false;
}

}  // namespace

int MidiTrackCount(const SongInfo& song) {
  // Three recorded tracks with backing and chords, in the form for DAWs, give 1 + 3 + 4 + 1 = 9.
  return 1 + static_cast<int>(song.tracks.size()) +
         (song.backing ? kAccompanimentTracks : 0) +
         (song.midi.forDaws && HasChords(song) ? 1 : 0);
}

int MeasureCount(const SongInfo& song) {
  if (song.backing) return static_cast<int>(song.backing->measures.size());
  // Rounds up to whole 4/4 measures of 384 ticks: 385 ticks give 2 measures, and 0 ticks give 0.
  return (LastTrackTick(song) + kPlainMeasureTicks - 1) / kPlainMeasureTicks;
}

double DurationSeconds(const SongInfo& song) {
  int64_t end = SongEndTick(song);
  double seconds = 0;
  int64_t tick = 0;
  int bpm = kDefaultTempo;
  // Each round adds the stretch before a change at the tempo held until then. With a change to 60
  // at tick 192 and the end at 384, the loop adds 1 second at 120 and the return adds 2 more.
  for (const auto& [at, tempo] : TempoMap(song)) {
    // A change at or after the end affects nothing, and stopping here keeps end - tick from going
    // negative.
    if (at >= end) break;
    // bpm must not be 0; TempoMap skips a zero header tempo and DescribeMeasure drops zero tempos
    // from the measures.
    seconds += static_cast<double>(at - tick) * 60.0 / (bpm * kTicksPerQuarter);
    tick = at;
    bpm = tempo;
  }
  return seconds +
         static_cast<double>(end - tick) * 60.0 / (bpm * kTicksPerQuarter);
}

std::vector<SectionKind> MissingLibraries(const SongInfo& song) {
  std::vector<SectionKind> missing;
  if (!song.backing) return missing;
  for (SectionKind section : kSectionKinds) {
    if (!song.backing->libraryFound[SectionIndex(section)] &&
        !MeasuresPlaying(song, section).empty())
      missing.push_back(section);
  }
  return missing;
}

std::vector<int> MeasuresPlaying(const SongInfo& song, SectionKind section) {
  std::vector<int> measures;
  if (!song.backing) return measures;
  // Goes by the section in force, so measures that merely carry it over from an earlier one count
  // too.
  for (const MeasureInfo& measure : song.backing->measures)
    if (measure.playingSection == section) measures.push_back(measure.measure);
  return measures;
}

}  // namespace vortan
