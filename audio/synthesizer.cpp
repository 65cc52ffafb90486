#include "audio/synthesizer.h"

#include <glib.h>

#include <bitset>
#include <mutex>
#include <set>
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

// fluidsynth's most MIDI channels.
constexpr int kMaxMidiChannels = 256;

// Channels to hold every instrument the song's channels may select, each
// on one: at most one for every combination of a channel's bank selects
// and programs.
int HoldersNeeded(const MidiTimeline& timeline) {
  int holders = 0;
  for (const ChannelPrograms& programs : timeline.programs)
    holders +=
        static_cast<int>(programs.bankMsbs.count() * programs.bankLsbs.count() *
                         programs.programs.count()) +
        (programs.playsTheFirstInstrument ? 1 : 0);
  return holders;
}

template <class Visit>
void ForEachSet(const std::bitset<128>& values, Visit visit) {
  for (int value = 0; value < 128; ++value)
    if (values[static_cast<size_t>(value)]) visit(value);
}

}  // namespace

std::string TakeSynthesizerError() {
  std::lock_guard<std::mutex> lock(logLock);
  std::string error = lastError.empty() ? "" : " (" + lastError + ")";
  lastError.clear();
  return error;
}

Synthesizer::Synthesizer(std::string_view smf, const PlaySettings& settings,
                         int audioGroups, UnforeseenProgram unforeseen)
    : play_(settings),
      timeline_(ReadMidiTimeline(smf)),
      settings_(new_fluid_settings()) {
  SetUpLibrary();
  fluid_settings_t* s = settings_.get();
  fluid_settings_setnum(s, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(s, "synth.audio-channels", audioGroups);
  fluid_settings_setint(s, "synth.audio-groups", audioGroups);
  fluid_settings_setint(s, "synth.cpu-cores", 1);
  fluid_settings_setint(s, "synth.polyphony", kPolyphony);
  fluid_settings_setint(s, "synth.lock-memory", 0);
  ChooseSampleLoading(unforeseen);
  fluid_settings_setstr(s, "player.timing-source", "sample");
  TakeSynthesizerError();
  synth_.reset(new_fluid_synth(s));
  if (!synth_)
    throw AudioError("the synthesiser cannot start" + TakeSynthesizerError());
  // A file that is no sound font at all is not handed to the loaders,
  // which would try it as every kind they know and complain aloud. Loading
  // selects the first instrument on every channel (and decodes it where
  // instruments are decoded as they are selected); where the song's
  // instruments are held, that is left to the channels that play it.
  const int fontId =
      fluid_is_soundfont(settings.soundFont.c_str())
          ? fluid_synth_sfload(synth(), settings.soundFont.c_str(),
                               holdsSongsInstruments_ ? 0 : 1)
          : FLUID_FAILED;
  if (fontId == FLUID_FAILED)
    throw AudioError(settings.soundFont + ": not a sound font that loads" +
                     TakeSynthesizerError());
  CheckSamples();
  if (holdsSongsInstruments_) HoldSongsInstruments(fontId);
  // Linear interpolation of the samples: a fifth of the work less than
  // the default (fourth order), for a difference some 30 dB under the music.
  fluid_synth_set_interp_method(synth(), -1, FLUID_INTERP_LINEAR);
  player_.reset(new_fluid_player(synth()));
  const std::string playable = PlayableMidi(smf);
  if (!player_ || fluid_player_add_mem(player(), playable.data(),
                                       playable.size()) != FLUID_OK)
    throw AudioError("the MIDI file cannot be played" + TakeSynthesizerError());
  fluid_player_set_playback_callback(player(), HandleEvent, this);
  fluid_player_set_tempo(player(), FLUID_PLAYER_TEMPO_INTERNAL,
                         settings.tempoFactor);
  TakeSynthesizerError();
}

void Synthesizer::ChooseSampleLoading(UnforeseenProgram unforeseen) {
  // Only for compressed samples: an SF2's samples, loaded one by one, would
  // lose what the interpolation reads beyond a sample's end in the whole
  // block, and sound slightly different. Where a song's instruments cannot
  // all be foreseen, a render decodes each as the song selects it, and live
  // playback decodes the whole font first.
  const bool compressed = HasCompressedSamples(play_.soundFont);
  const int holders = HoldersNeeded(timeline_);
  holdsSongsInstruments_ = compressed && !timeline_.hasSystemExclusive &&
                           holders <= kMaxMidiChannels - kMidiChannels;
  decodesWhenSelected_ =
      holdsSongsInstruments_ ||
      (compressed && unforeseen == UnforeseenProgram::kDecoded);
  ignoresUnforeseen_ =
      holdsSongsInstruments_ && unforeseen == UnforeseenProgram::kIgnored;
  fluid_settings_t* s = settings();
  if (decodesWhenSelected_)
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
  if (holdsSongsInstruments_) {
    fluid_settings_setint(s, "synth.midi-channels", kMidiChannels + holders);
    // The player would otherwise reset every channel as it starts, the
    // holding ones with them.
    fluid_settings_setint(s, "player.reset-synth", 0);
  }
}

// Selects every instrument the song's channels may select, each once, on
// a channel of its own beyond the song's: its samples are decoded now and
// stay decoded while the song's channels change between instruments. The
// song's channels are then left as a new synthesiser has them, the first
// instrument only where it plays.
void Synthesizer::HoldSongsInstruments(int fontId) {
  fluid_synth_t* synth = this->synth();
  std::set<fluid_preset_t*> held;
  int holder = kMidiChannels;
  auto hold = [&](int channel) {
    CheckSamples();
    fluid_preset_t* preset = fluid_synth_get_channel_preset(synth, channel);
    if (preset && held.insert(preset).second)
      fluid_synth_program_select(synth, holder++, fontId,
                                 fluid_preset_get_banknum(preset),
                                 fluid_preset_get_num(preset));
  };
  for (int channel = 0; channel < kMidiChannels; ++channel) {
    const ChannelPrograms& programs = timeline_.programs[channel];
    // Through fluidsynth's own choice, so that a missing instrument falls
    // back to the one the song will hear.
    ForEachSet(programs.bankMsbs, [&](int msb) {
      ForEachSet(programs.bankLsbs, [&](int lsb) {
        ForEachSet(programs.programs, [&](int program) {
          fluid_synth_cc(synth, channel, 0, msb);
          fluid_synth_cc(synth, channel, 32, lsb);
          fluid_synth_program_change(synth, channel, program);
          hold(channel);
        });
      });
    });
    fluid_synth_cc(synth, channel, 0, 0);
    fluid_synth_cc(synth, channel, 32, 0);
    if (programs.playsTheFirstInstrument) {
      fluid_synth_program_change(synth, channel, 0);
      hold(channel);
    } else {
      fluid_synth_unset_program(synth, channel);
    }
  }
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

// Follows the bank selects, and tells whether a program change selects an
// instrument held since the start. System messages are not foreseen: some
// reset every channel's instrument (a song with them in its file has the
// whole font decoded).
bool Synthesizer::Foresaw(fluid_midi_event_t* event) {
  const int type = fluid_midi_event_get_type(event);
  if (type == 0xF0 || type == 0xFF) return false;
  const int channel = fluid_midi_event_get_channel(event);
  if ((type != 0xB0 && type != 0xC0) || channel < 0 || channel >= kMidiChannels)
    return true;
  Bank& bank = banks_[static_cast<size_t>(channel)];
  if (type == 0xB0) {
    const int control = fluid_midi_event_get_control(event);
    const int value = fluid_midi_event_get_value(event) & 0x7F;
    if (control == 0) bank.msb = value;
    if (control == 32) bank.lsb = value;
    return true;
  }
  const ChannelPrograms& programs = timeline_.programs[channel];
  return programs.bankMsbs[static_cast<size_t>(bank.msb)] &&
         programs.bankLsbs[static_cast<size_t>(bank.lsb)] &&
         programs.programs[static_cast<size_t>(
             fluid_midi_event_get_program(event) & 0x7F)];
}

int Synthesizer::HandleEvent(void* data, fluid_midi_event_t* event) {
  auto* self = static_cast<Synthesizer*>(data);
  const int type = fluid_midi_event_get_type(event);
  const int channel = fluid_midi_event_get_channel(event);
  if (self->ignoresUnforeseen_ && !self->Foresaw(event)) return FLUID_OK;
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
