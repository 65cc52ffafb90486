#include "accomp/backing_conductor_track.h"

#include <optional>
#include <string>

#include "track/track.h"

namespace vortan {
namespace {

// "Mes.5 NAME    [Normal]" when the measure names a present pattern. The
// length is read as a signed 16-bit number here, so records of 32768 bytes
// or more get no marker.
std::optional<std::string> Marker(int position, const MeasureRecord& measure,
                                  PatternLibrary& library) {
  if (measure.section == SectionKind::kNone) return std::nullopt;
  IndexEntry entry = library.Entry(measure.section, measure.pattern);
  if (static_cast<int16_t>(entry.recordLength) <= 0) return std::nullopt;
  return "Mes." + std::to_string(position) + " " +
         library.ReadName(measure.section, measure.pattern) + "[" +
         std::string(SectionName(measure.section)) + "]";
}

}  // namespace

void WriteBackingConductorTrack(const RunContext& run, const SongHeader& header,
                                const MeasureTable& table,
                                PatternLibrary& library, RunOutput& output) {
  Track track;
  run.console.Write("..Writing..");
  track.AddTrackNumber(0, 1);
  std::string songName = header.SongName();
  track.AddText(0, songName);
  track.AddText(0, songName);

  int32_t pending = 0;
  for (int i = 1; i <= table.count(); ++i) {
    const MeasureRecord& measure = table.Measure(i);
    if (std::optional<std::string> marker = Marker(i, measure, library)) {
      track.AddText(pending, *marker);
      pending = 0;
    }
    if (i == 1 || measure.numerator != table.Measure(i - 1).numerator ||
        measure.denominator != table.Measure(i - 1).denominator) {
      track.AddTimeSignature(pending, measure.numerator, measure.denominator);
      pending = 0;
    }
    int32_t lastBeatLength = MeasureLength(measure) % kTicksPerBeat;
    if (lastBeatLength == 0) lastBeatLength = kTicksPerBeat;
    for (int beat = 1; beat <= measure.beatCount; ++beat) {
      // 255 is no tempo event; 0 beats per minute cannot be one either.
      const TempoSlot* slot = measure.Tempo(2 * beat - 1);
      if (slot && slot->tempo != kNoTempo && slot->tempo != 0) {
        track.AddTempo(pending, slot->tempo);
        pending = 0;
      }
      pending += beat < measure.beatCount ? kTicksPerBeat : lastBeatLength;
    }
  }
  output.AddConductorTrack(track);
}

}  // namespace vortan
