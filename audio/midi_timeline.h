#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vortan::audio {

constexpr int kMidiChannels = 16;
constexpr int kDrumChannel = 9;  // channel 10, counted from 0

// A tempo from its tick on, in microseconds per quarter note.
struct TempoChange {
  int64_t tick = 0;
  int64_t microsPerQuarter = 500000;
};

// What playing a Standard MIDI File takes from it besides its notes: the
// time of every tick, its length, and the channels that sound.
struct MidiTimeline {
  int ticksPerQuarter = 96;
  std::vector<TempoChange> tempos;  // by tick; 120 beats per minute before
  int64_t endTick = 0;              // the last event of any track
  std::array<bool, kMidiChannels> channelHasNotes{};

  // Seconds from the start to tick at the file's own tempo.
  double SecondsAt(int64_t tick) const;
  double LengthSeconds() const { return SecondsAt(endTick); }
};

// Reads the timeline of a Standard MIDI File (format 0 or 1, ticks per
// quarter note). Throws AudioError when the bytes are not one, or are cut
// short.
MidiTimeline ReadMidiTimeline(std::string_view smf);

}  // namespace vortan::audio
