#include "audio/live_playback.h"

#include "audio/audio_error.h"
#include "audio/synthesizer.h"

namespace vortan::audio {

// Owns the open driver: closed once, when the playback ends.
struct LivePlayback::Driver {
  explicit Driver(fluid_audio_driver_t* opened) : driver(opened) {}
  ~Driver() { delete_fluid_audio_driver(driver); }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  fluid_audio_driver_t* driver;
};

LivePlayback::LivePlayback(std::string_view smf, const PlaySettings& settings,
                           const std::string& driver)
    : synthesizer_(std::make_unique<Synthesizer>(
          smf, settings, 1, Synthesizer::UnforeseenProgram::kIgnored)) {
  fluid_settings_t* s = synthesizer_->settings();
  if (!driver.empty() &&
      fluid_settings_setstr(s, "audio.driver", driver.c_str()) != FLUID_OK)
    throw AudioError("no audio driver named " + driver);
  // The player keeps time by the samples the driver asks for, so it
  // follows the audio device's clock.
  synthesizer_->Start();
  fluid_audio_driver_t* opened =
      new_fluid_audio_driver(s, synthesizer_->synth());
  if (!opened)
    throw AudioError("no audio output opens" +
                     (driver.empty() ? "" : " with the driver " + driver) +
                     TakeSynthesizerError());
  driver_ = std::make_unique<Driver>(opened);
}

LivePlayback::~LivePlayback() = default;

int64_t LivePlayback::Tick() const {
  return fluid_player_get_current_tick(synthesizer_->player());
}

bool LivePlayback::Finished() const {
  return synthesizer_->Ended() && synthesizer_->Silent();
}

}  // namespace vortan::audio
