#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/play_settings.h"

namespace vortan::audio {

class Synthesizer;

// A Standard MIDI File playing through the system's audio, from the moment
// it is made until it is destroyed or has finished.
class LivePlayback {
 public:
  // driver: the fluidsynth audio driver ("pipewire", "pulseaudio", "alsa",
  // "file" ...); "" lets fluidsynth choose. Throws AudioError when the sound
  // font does not load or no audio output opens.
  LivePlayback(std::string_view smf, const PlaySettings& settings,
               const std::string& driver);
  // Stops the sound at once.
  ~LivePlayback();
  LivePlayback(const LivePlayback&) = delete;
  LivePlayback& operator=(const LivePlayback&) = delete;

  // Where the player is, in the file's ticks.
  int64_t Tick() const;
  // The last event was played and the last voice has died away.
  bool Finished() const;

 private:
  struct Driver;
  std::unique_ptr<Synthesizer> synthesizer_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace vortan::audio
