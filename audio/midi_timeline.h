#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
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

// The instruments one channel may select: every value its bank selects
// (controllers 0 and 32) and program changes take, whatever their order,
// and 0 for a bank never selected.
struct ChannelPrograms {
  std::bitset<128> bankMsbs = 1;
  std::bitset<128> bankLsbs = 1;
  std::bitset<128> programs;
  // A note sounds that no program change comes before in its track: it
  // plays the instrument every channel starts with.
  bool playsTheFirstInstrument = false;
};

// What playing a Standard MIDI File takes from it besides its notes: the
// time of every tick, its length, the channels that sound and the
// instruments they select.
struct MidiTimeline {
  int ticksPerQuarter = 96;
  std::vector<TempoChange> tempos;  // by tick; 120 beats per minute before
  int64_t endTick = 0;              // the last event of any track
  std::array<bool, kMidiChannels> channelHasNotes{};
  std::array<ChannelPrograms, kMidiChannels> programs;
  // System exclusive messages, some of which reset every channel's
  // instrument.
  bool hasSystemExclusive = false;

  // Seconds from the start to tick at the file's own tempo.
  double SecondsAt(int64_t tick) const;
  double LengthSeconds() const { return SecondsAt(endTick); }
};

// Reads the timeline of a Standard MIDI File (format 0 or 1, ticks per
// quarter note). Throws AudioError when the bytes are not one, or are cut
// short.
MidiTimeline ReadMidiTimeline(std::string_view smf);

// The file's header and its tracks, without the chunks of other kinds a
// reader is to skip (fluidsynth's reader loses its place at one, and then
// plays nothing) and without what follows the last track. Throws
// AudioError as ReadMidiTimeline does.
std::string PlayableMidi(std::string_view smf);

}  // namespace vortan::audio
