/*
 * Turns a playback tick into elapsed and total time, followed by the measure and its section once
 * one has begun. The timeline is held by reference and must outlive the object; the measures must
 * be sorted by tick for the binary search.
 */
#include "frontends/cli/play_position.h"

#include <algorithm>

#include "inspect/info_text.h"

namespace vortan {

PlayPosition::PlayPosition(const audio::MidiTimeline& timeline,
                           std::vector<MeasureStart> measures,
                           double tempoFactor)
    : timeline_(timeline),
      measures_(std::move(measures)),
      tempoFactor_(tempoFactor) {}

std::string PlayPosition::Describe(int64_t tick) const {
  // Whole seconds shown are the seconds passed, never ahead of the sound.
  auto shownSeconds = [&](int64_t at) {
    // The inner cast drops the fraction: 6.45 seconds at factor 0.5 are 12.9, shown as 12.
    return static_cast<double>(
        static_cast<int64_t>(timeline_.SecondsAt(at) / tempoFactor_));
  };
  std::string text = FormatDuration(shownSeconds(tick)) + " / " +
                     FormatDuration(timeline_.LengthSeconds() / tempoFactor_);
  // Finds the first measure after tick; the one before it is playing. Starts 0, 96 and 192 with
  // tick 96 give the second.
  auto after = std::upper_bound(
      measures_.begin(), measures_.end(), tick,
      [](int64_t at, const MeasureStart& m) { return at < m.tick; });
  // No measures, or none begun: there is no element before this one to read.
  if (after == measures_.begin()) return text;
  const MeasureStart& measure = *(after - 1);
  text += "  measure " + std::to_string(measure.number) + "/" +
          std::to_string(measures_.back().number);
  if (!measure.section.empty()) text += "  " + measure.section;
  return text;
}

}  // namespace vortan
