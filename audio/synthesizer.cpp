#include "audio/synthesizer.h"

#include <glib.h>

#include <mutex>
#include <string>
#ifdef _OPENMP
#include <omp.h>
#endif

#include "audio/audio_error.h"
#include "audio/sound_font.h"

namespace vortan::audio {
namespace {

// fluidsynth reports through a process-wide log: its errors are kept here
// for the message of a failure (the first one: it says what went wrong, the
// later ones what failed because of it), and its warnings (a channel
// without a preset, say) are not the user's concern.
std::mutex logLock;
std::string lastError;

void KeepError(int /*level*/, const char* message, void* /*data*/) {
  std::lock_guard<std::mutex> lock(logLock);
  if (lastError.empty()) lastError = message;
}

void DropGlibMessage(const gchar* /*domain*/, GLogLevelFlags /*level*/,
                     const gchar* message, gpointer /*data*/) {
  KeepError(FLUID_ERR, message, nullptr);
}

void SetUpLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef _OPENMP
    // fluidsynth loads samples in parallel; left to itself OpenMP starts a
    // thread per processor, which then spins. One synthesiser, one thread.
    omp_set_num_threads(1);
#endif
    fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
    fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // The library fluidsynth tries other instrument files with reports
    // through glib's log: kept the same way, not printed.
    g_log_set_default_handler(DropGlibMessage, nullptr);
  });
}

}  // namespace

std::string TakeSynthesizerError() {
  std::lock_guard<std::mutex> lock(logLock);
  std::string error = lastError.empty() ? "" : " (" + lastError + ")";
  lastError.clear();
  return error;
}

Synthesizer::Synthesizer(std::string_view smf, const PlaySettings& settings,
                         int audioGroups, SampleLoading loading)
    : play_(settings), settings_(new_fluid_settings()) {
  SetUpLibrary();
  fluid_settings_t* s = settings_.get();
  fluid_settings_setnum(s, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(s, "synth.audio-channels", audioGroups);
  fluid_settings_setint(s, "synth.audio-groups", audioGroups);
  fluid_settings_setint(s, "synth.cpu-cores", 1);
  fluid_settings_setint(s, "synth.polyphony", kPolyphony);
  fluid_settings_setint(s, "synth.lock-memory", 0);
  // Only for compressed samples: an SF2's samples, loaded one by one, would
  // lose what the interpolation reads beyond a sample's end in the whole
  // block, and sound slightly different.
  decodesWhenSelected_ = loading == SampleLoading::kWhenSelected &&
                         HasCompressedSamples(settings.soundFont);
  if (decodesWhenSelected_)
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
  fluid_settings_setstr(s, "player.timing-source", "sample");
  TakeSynthesizerError();
  synth_.reset(new_fluid_synth(s));
  if (!synth_)
    throw AudioError("the synthesiser cannot start" + TakeSynthesizerError());
  // A file that is no sound font at all is not handed to the loaders,
  // which would try it as every kind they know and complain aloud.
  if (!fluid_is_soundfont(settings.soundFont.c_str()) ||
      fluid_synth_sfload(synth(), settings.soundFont.c_str(), 1) ==
          FLUID_FAILED)
    throw AudioError(settings.soundFont + ": not a sound font that loads" +
                     TakeSynthesizerError());
  // Loading selects the first instrument on every channel: where its
  // samples are decoded only now, they may fail although the font loaded.
  CheckSamples();
  // Linear interpolation of the samples: a fifth of the work less than
  // the default (fourth order), for a difference some 30 dB under the music.
  fluid_synth_set_interp_method(synth(), -1, FLUID_INTERP_LINEAR);
  player_.reset(new_fluid_player(synth()));
  if (!player_ ||
      fluid_player_add_mem(player(), smf.data(), smf.size()) != FLUID_OK)
    throw AudioError("the MIDI file cannot be played" + TakeSynthesizerError());
  fluid_player_set_playback_callback(player(), HandleEvent, this);
  fluid_player_set_tempo(player(), FLUID_PLAYER_TEMPO_INTERNAL,
                         settings.tempoFactor);
  TakeSynthesizerError();
}

void Synthesizer::CheckSamples() {
  if (!decodesWhenSelected_) return;
  std::string error = TakeSynthesizerError();
  if (!error.empty())
    throw AudioError(play_.soundFont + ": not a sound font that loads" + error);
}

void Synthesizer::Start() { fluid_player_play(player()); }

bool Synthesizer::Ended() {
  switch (fluid_player_get_status(player())) {
    case FLUID_PLAYER_READY:
      return false;
    case FLUID_PLAYER_PLAYING: {
      // The file is taken in at the first block: 0 ticks until then. The
      // count walks every event of the file, so it is taken once.
      if (totalTicks_ <= 0)
        totalTicks_ = fluid_player_get_total_ticks(player());
      return totalTicks_ > 0 &&
             fluid_player_get_current_tick(player()) >= totalTicks_;
    }
    default:
      return true;
  }
}

int Synthesizer::HandleEvent(void* data, fluid_midi_event_t* event) {
  auto* self = static_cast<Synthesizer*>(data);
  const int type = fluid_midi_event_get_type(event);
  const int channel = fluid_midi_event_get_channel(event);
  if (type != 0x90 && type != 0x80)
    return fluid_synth_handle_midi_event(self->synth(), event);
  int key = fluid_midi_event_get_key(event);
  if (channel != kDrumChannel) key += self->play_.transpose;
  // A note moved off the keyboard is dropped, its note-off with it.
  if (key < 0 || key > 127) return FLUID_OK;
  if (type == 0x80) return fluid_synth_noteoff(self->synth(), channel, key);
  if (self->play_.muted[channel]) return FLUID_OK;
  return fluid_synth_noteon(self->synth(), channel, key,
                            fluid_midi_event_get_velocity(event));
}

}  // namespace vortan::audio
