#pragma once

#include <array>
#include <string>

#include "audio/midi_timeline.h"

namespace vortan::audio {

// How a Standard MIDI File is to sound, alike for a render and for playing.
struct PlaySettings {
  std::string soundFont;     // an SF2 or SF3 file
  double tempoFactor = 1.0;  // 0.5 plays at half the speed
  int transpose = 0;         // semitones; the drum channel is never moved
  std::array<bool, kMidiChannels> muted{};  // by channel, from 0
};

constexpr int kSampleRate = 44100;

}  // namespace vortan::audio
