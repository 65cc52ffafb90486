/*
 * Holds what vort render and vort play have in common: their options, and the steps from a file
 * name to a song ready to sound. HearSong loads the song, reads its timeline, settles its part
 * names, turns the options into play settings and then calls the hear function it was given. The
 * order matters, since part names can be resolved only once the song is known. Errors from
 * loading, settings and hear itself all end in one message that names the file.
 */
#include "frontends/cli/listen_options.h"

#include <optional>

#include "audio/audio_error.h"
#include "audio/sound_font.h"
#include "frontends/cli/folder_options.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr int kUsageError = 2;

// Channels count from 0 in the code and from 1 in names: channel 9 is "ch10".
std::string ChannelName(int channel) {
  return "ch" + std::to_string(channel + 1);
}

// The channel a part name stands for; nullopt when no part has that name.
std::optional<int> ChannelNamed(const std::string& name,
                                const std::vector<SongPart>& parts) {
  // The song's own names are tried first, then the channel names, which hold for any song whether
  // or not the channel has notes: "ch10" gives 9 even where no such part is listed.
  for (const SongPart& part : parts)
    if (part.name == name) return part.channel;
  for (int channel = 0; channel < audio::kMidiChannels; ++channel)
    if (name == ChannelName(channel)) return channel;
  return std::nullopt;
}

std::string PartList(const std::vector<SongPart>& parts) {
  std::string list;
  for (const SongPart& part : parts)
    list += (list.empty() ? "" : ", ") + part.name;
  return list.empty() ? "none" : list;
}

}  // namespace

// The extern declaration in the header gives this array external linkage; without it a const at
// namespace scope would be visible in this file only.
const char kListenFooter[] =
    "PART names a part of the song: the recorded tracks track2 to track5 "
    "(as vort info numbers them) and the accompaniment's chord1, chord2, "
    "bass and drums; ch1 to ch16 name the MIDI channels, the only names a "
    "MIDI file of another program has. Transposition leaves the drums "
    "(channel 10) as they are. The sound font is the system's General MIDI "
    "font (default-GM.sf2 or default-GM.sf3 in /usr/share/sounds/sf2 or "
    "sf3) unless --soundfont names one.";

// CLI11 keeps references to the fields and writes them when it parses, so options must outlive the
// parsing. The range checks also run then; HearSong uses the numbers without checking them again.
void AddListenOptions(CLI::App& command, ListenOptions& options) {
  command
      .add_option("-l,--libraries", options.libraryDirectory,
                  "Look for the pattern libraries in DIR")
      ->type_name("DIR")
      ->check(ExistingFolder());
  command
      .add_option("--soundfont", options.soundFont,
                  "Play with this SF2 or SF3 sound font")
      ->type_name("SF");
  command
      .add_option("--tempo", options.tempoPercent,
                  "Play at PERCENT of the song's tempo (25 to 400)")
      ->type_name("PERCENT")
      ->check(CLI::Range(25, 400));
  command
      .add_option("--transpose", options.transpose,
                  "Move every note but the drums by N semitones (-12 to 12)")
      ->type_name("N")
      ->check(CLI::Range(-12, 12));
  // A vector option would otherwise take the words after it as more values; with this, "--mute
  // bass SONG" mutes the bass and leaves SONG to be read as a file.
  command
      .add_option("--mute", options.mutedParts,
                  "Silence a part (repeat for more): track2, chord1, bass, "
                  "drums, ch3 ...")
      ->type_name("PART")
      ->allow_extra_args(false);
}

std::vector<SongPart> PartsToName(const ListenedSong& song,
                                  const audio::MidiTimeline& timeline) {
  // A song read from a MIDI file comes without parts, so they are made from the channels with
  // notes: notes on channels 0 and 9 give "ch1" and "ch10".
  if (!song.parts.empty()) return song.parts;
  std::vector<SongPart> parts;
  for (int channel = 0; channel < audio::kMidiChannels; ++channel)
    if (timeline.channelHasNotes[channel])
      parts.push_back({ChannelName(channel), channel});
  return parts;
}

int HearSong(const std::string& file, const ListenOptions& options,
             CliConsole& console, FileSystem& fs,
             const std::function<int(const SongToHear&)>& hear) {
  std::string shown = file;
  try {
    SongToHear song;
    song.song = LoadListenedSong(file, options.libraryDirectory, console, fs);
    // Messages name the file as typed until loading succeeds, and from here on the file that was
    // really read.
    shown = song.song.file;
    song.timeline = audio::ReadMidiTimeline(song.song.midi);
    song.parts = PartsToName(song.song, song.timeline);
    audio::PlaySettings& settings = song.settings;
    for (const std::string& name : options.mutedParts) {
      std::optional<int> channel = ChannelNamed(name, song.parts);
      if (!channel) {
        std::string line = shown;
        line += ": no part named ";
        line += name;
        line += " (its parts: " + PartList(song.parts) + ")";
        console.Error(line);
        return kUsageError;
      }
      // Muting goes by channel, so "bass" and "ch7" silence the same one in a song with an
      // accompaniment, and naming a part twice changes nothing.
      settings.muted[*channel] = true;
    }
    // Dividing by 100.0 keeps the fraction: 150 percent gives 1.5, where whole-number division
    // would give 1.
    settings.tempoFactor = options.tempoPercent / 100.0;
    settings.transpose = options.transpose;
    settings.soundFont = options.soundFont;
    // The system's font is looked for only when none was named, so --soundfont works on a system
    // that has no default one.
    if (settings.soundFont.empty()) {
      std::optional<std::string> found = audio::DefaultSoundFont();
      if (!found) {
        console.Error(shown +
                      ": no sound font: install a General MIDI sound font "
                      "(on Debian: apt install timgm6mb-soundfont) or name "
                      "one with --soundfont SF");
        return 1;
      }
      settings.soundFont = *found;
    }
    // Called inside the try so that errors while rendering or playing are reported like those of
    // loading. The song is a local object, so hear must not keep a reference to it after
    // returning.
    return hear(song);
  } catch (const VortanError& error) {
    console.Error(shown + ": " + error.what());
  } catch (const audio::AudioError& error) {
    console.Error(shown + ": " + error.what());
  }
  return 1;
}

}  // namespace vortan
