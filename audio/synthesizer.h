#pragma once

#include <fluidsynth.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "audio/midi_timeline.h"
#include "audio/play_settings.h"

namespace vortan::audio {

// A SoundFont synthesiser with a MIDI file player on it, set up for a
// PlaySettings: the sound font loaded, the tempo factor set, and the
// player's note events moved by the transposition or dropped for a muted
// channel on their way to the synthesiser. The player follows the samples
// the synthesiser renders, so a render takes as long as the computing does
// and always gives the same samples. Throws AudioError when the sound font
// does not load or the MIDI file is refused.
class Synthesizer {
 public:
  // A compressed sound font (SF3) takes long to decode whole (seconds for
  // a large one), and a song plays few of its instruments: of such a font
  // only the instruments the song's events select are decoded, all before
  // the first sample, and the same samples come out. What becomes of a
  // program change those events did not show (a file the player reads
  // otherwise than they were read), and of a song whose instruments cannot
  // be foreseen (system exclusive messages may reset them all):
  enum class UnforeseenProgram {
    kIgnored,  // live playback: the channel keeps its instrument, for the
               // audio thread must never wait for a decode; such a song
               // has the whole font decoded first
    kDecoded,  // a render: decoded when the song selects it
  };

  // Voices sounding at once (General MIDI asks for 24); a note beyond them
  // takes the place of a released, quiet one. Songs reach it only with the
  // long release tails of their notes, which are not missed; every voice is
  // computed for every sample, so this bounds what a dense song costs.
  static constexpr int kPolyphony = 128;

  // audioGroups: 1 mixes every channel into one stereo output; 16 gives
  // each MIDI channel its own (dry) stereo output.
  Synthesizer(std::string_view smf, const PlaySettings& settings,
              int audioGroups, UnforeseenProgram unforeseen);

  fluid_settings_t* settings() { return settings_.get(); }
  fluid_synth_t* synth() { return synth_.get(); }
  fluid_player_t* player() { return player_.get(); }

  void Start();
  // The player has sent its last event (it plays on, silently, for a
  // grace time of its own, which a render does not want).
  bool Ended();
  // No voice sounds any more.
  bool Silent() { return fluid_synth_get_active_voice_count(synth()) == 0; }
  // Where instruments are decoded as they are selected, throws AudioError when
  // fluidsynth reported an error since the last check: a damaged
  // compressed font is found only when an instrument's samples do not
  // decode, and the song must not go on without them.
  void CheckSamples();

 private:
  template <auto Delete>
  struct Deleter {
    template <class T>
    void operator()(T* object) const {
      Delete(object);
    }
  };

  // Bank selects of one channel as the player sends them.
  struct Bank {
    int msb = 0;
    int lsb = 0;
  };

  // Sets the flags below and the settings they need.
  void ChooseSampleLoading(UnforeseenProgram unforeseen);
  void HoldSongsInstruments(int fontId);
  bool Foresaw(fluid_midi_event_t* event);
  static int HandleEvent(void* data, fluid_midi_event_t* event);

  PlaySettings play_;
  MidiTimeline timeline_;
  bool decodesWhenSelected_ = false;
  bool holdsSongsInstruments_ = false;
  bool ignoresUnforeseen_ = false;
  std::array<Bank, kMidiChannels> banks_{};
  int totalTicks_ = 0;
  // Declared in the order they are made, so they go in the reverse one.
  std::unique_ptr<fluid_settings_t, Deleter<delete_fluid_settings>> settings_;
  std::unique_ptr<fluid_synth_t, Deleter<delete_fluid_synth>> synth_;
  std::unique_ptr<fluid_player_t, Deleter<delete_fluid_player>> player_;
};

// The last error fluidsynth reported, as " (message)", and forgets it; ""
// when there was none.
std::string TakeSynthesizerError();

}  // namespace vortan::audio
