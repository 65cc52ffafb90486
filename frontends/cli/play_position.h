#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/midi_timeline.h"
#include "frontends/cli/listened_song.h"

namespace vortan {

// What vort play shows of where a song is: "0:12 / 0:45" and, for a song
// capture, the measure and its section ("measure 5/20 Normal").
class PlayPosition {
 public:
  // tempoFactor: the speed the song plays at (0.5 = half).
  PlayPosition(const audio::MidiTimeline& timeline,
               std::vector<MeasureStart> measures, double tempoFactor);

  std::string Describe(int64_t tick) const;

 private:
  const audio::MidiTimeline& timeline_;
  std::vector<MeasureStart> measures_;
  double tempoFactor_;
};

}  // namespace vortan
