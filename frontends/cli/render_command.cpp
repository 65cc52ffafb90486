/*
 * Renders songs to audio files, as a mix or a file per part. DestinationFor turns -o and --format
 * into one destination for the whole run, or into an error that ends it before a song is opened.
 * RenderOne then has HearSong prepare each song, names its results, renders into AudioResults and
 * commits them. A nonzero status from one file does not keep the next from being rendered, and the
 * highest status is returned.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_encoding.h"
#include "audio/midi_render.h"
#include "audio/midi_timeline.h"
#include "frontends/cli/audio_results.h"
#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/listen_options.h"
#include "frontends/cli/listened_song.h"
#include "frontends/cli/listening_commands.h"
#include "inspect/info_text.h"
#include "io/path.h"

namespace vortan {
namespace {

// The same value as in main.cpp, which passes a command's status on as it is.
constexpr int kUsageError = 2;

struct RenderOptions {
  std::vector<std::string> files;
  std::string output;  // "" beside each file, a folder, or FILE.wav ...
  std::string format;  // "" = named by -o FILE.ext, else wav
  bool stems = false;
  ListenOptions listen;
};

// Where the results of a run go and in what format.
struct Destination {
  std::string folder;  // "" = beside each file
  std::string file;    // the one result's path without extension, or ""
  std::string extension;
  audio::AudioFormat format = audio::AudioFormat::kWav;
};

// Extensions of audio formats vort does not write: -o with one of them is
// refused rather than taken for a folder.
bool IsOtherAudioExtension(const std::string& extension) {
  // The names are lower case and without a dot. The extension comes without its dot but in
  // whatever case was typed, so "AIFF" is found as "aiff".
  for (const char* other :
       {"aif", "aiff", "aac", "m4a", "opus", "wma", "ape", "wv", "au", "caf"})
    if (CLI::detail::to_lower(extension) == other) return true;
  return false;
}

// The destination the options ask for, or the reason they contradict
// themselves.
std::optional<Destination> DestinationFor(const RenderOptions& options,
                                          std::string& error) {
  Destination destination;
  // Stays empty without --format, which leaves the choice to the extension of -o or to the
  // default, wav.
  std::optional<audio::AudioFormat> asked;
  if (!options.format.empty()) asked = audio::AudioFormatNamed(options.format);
  // Without its dot: "flac" of "song.flac".
  std::string extension = ExtensionOf(options.output);
  // An output without an extension gives an empty string, which has no dot to remove.
  if (!extension.empty()) extension.erase(0, 1);
  std::optional<audio::AudioFormat> named = audio::AudioFormatNamed(extension);
  if (!named && IsOtherAudioExtension(extension)) {
    error = options.output + ": vort writes wav, flac, ogg or mp3, not " +
            extension;
    return std::nullopt;
  }
  // The output names no audio file, so it is a folder, or empty for results beside each file. Only
  // here does --format decide the format, and the extension is the format's own.
  if (!named) {
    destination.folder = options.output;
    destination.format = asked.value_or(audio::AudioFormat::kWav);
    destination.extension = audio::AudioExtension(destination.format);
    return destination;
  }
  // Repeating the format is allowed: song.flac with --format flac passes, with --format ogg it is
  // refused.
  if (asked && asked != named) {
    error = "-o " + options.output + " and --format " + options.format +
            " ask for two formats";
    return std::nullopt;
  }
  // Every input would get the same result path, so a file name is accepted for one input only.
  if (options.files.size() > 1) {
    error = "-o " + options.output +
            " names one result; give a folder for several files";
    return std::nullopt;
  }
  // The 1 is the dot: "song.flac" has 9 characters, and 9 - 4 - 1 leaves "song". The bare path is
  // needed because stems put the part's name before the extension.
  destination.file =
      options.output.substr(0, options.output.size() - extension.size() - 1);
  destination.format = *named;
  // Taken from the output's name rather than from AudioExtension, so that the result has the name
  // the user gave.
  destination.extension = "." + extension;
  return destination;
}

// The results of one song: the mix, or with --stems a file per part whose
// channel has notes, named BASE.PART.EXT.
std::vector<AudioResult> ResultsOf(const std::string& base,
                                   const Destination& destination,
                                   const std::vector<SongPart>& parts,
                                   const audio::MidiTimeline& timeline,
                                   bool stems) {
  // The mix belongs to no single channel, so -1 stands where a stem has its channel number.
  if (!stems) return {{base + destination.extension, -1}};
  std::vector<AudioResult> results;
  // Marks channels that already have a file. When several parts share a channel, the first one in
  // the list names the file and the others add none.
  std::array<bool, audio::kMidiChannels> taken{};
  for (const SongPart& part : parts) {
    if (taken[part.channel] || !timeline.channelHasNotes[part.channel])
      continue;
    taken[part.channel] = true;
    // Base "midi/DEMO", a part named "bass" and extension ".wav" give "midi/DEMO.bass.wav".
    results.push_back(
        {base + "." + part.name + destination.extension, part.channel});
  }
  return results;
}

std::string Summary(const std::string& file,
                    const std::vector<AudioResult>& results, double seconds) {
  std::string line = file + " ->";
  for (size_t i = 0; i < results.size(); ++i)
    line += (i == 0 ? " " : ", ") + results[i].path;
  // Happens with --stems when no part's channel has notes; the line then reads like "DEMO.MID ->
  // no part with notes: 0:12".
  if (results.empty()) line += " no part with notes";
  return line + ": " + FormatDuration(seconds);
}

// Renders one file; its exit status.
int RenderOne(const std::string& file, const RenderOptions& options,
              const Destination& destination, CliConsole& console,
              FileSystem& fs) {
  return HearSong(
      file, options.listen, console, fs, [&](const SongToHear& song) {
        // A file named with -o replaces the song's own name, also for stems: -o song.flac gives
        // song.PART.flac. Otherwise the name comes from the song and the folder.
        std::string base =
            !destination.file.empty()
                ? destination.file
                : ResultBase(song.song.resultBase, destination.folder);
        std::vector<AudioResult> results = ResultsOf(
            base, destination, song.parts, song.timeline, options.stems);
        // Gets the complete list of results before rendering starts, since RenderMidi delivers its
        // sound to this object.
        AudioResults audioResults(fs, results, destination.format,
                                  destination.folder);
        audio::RenderMidi(song.song.midi, song.settings, options.stems,
                          audioResults);
        // Reached only when rendering has returned normally; an exception from RenderMidi skips
        // both the commit and the line that reports the results.
        audioResults.Commit();
        console.Result(
            Summary(song.song.file, results, audioResults.Seconds()));
        return 0;
      });
}

int RunRender(const RenderOptions& options, CliConsole& console,
              FileSystem& fs) {
  std::string error;
  // Settled once for all files, so a contradiction in the options is reported once and nothing is
  // rendered.
  std::optional<Destination> destination = DestinationFor(options, error);
  if (!destination) {
    console.Error("vort render: " + error);
    return kUsageError;
  }
  int status = 0;
  // The maximum keeps an earlier failure: statuses 1 and then 0 return 1.
  for (const std::string& file : options.files)
    status =
        std::max(status, RenderOne(file, options, *destination, console, fs));
  return status;
}

}  // namespace

Command AddRenderCommand(CLI::App& app) {
  // The parser fills these options and the closure reads them later, so both need them to outlive
  // this function.
  auto options = std::make_shared<RenderOptions>();
  CLI::App* command = app.add_subcommand("render", kRenderSummary);
  command
      ->add_option("FILE", options->files,
                   "Song capture (converted in memory; nothing else is "
                   "written) or MIDI file (.MID)")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->output,
                   "Write into the folder OUT (made when missing), or into "
                   "the file OUT when it ends in .wav, .flac, .ogg or .mp3")
      ->type_name("OUT");
  // Case is ignored, so FLAC is accepted like flac. A value outside the list is refused while
  // parsing, before DestinationFor looks the format up.
  command
      ->add_option("--format", options->format,
                   "wav (16-bit PCM), flac, ogg (Vorbis) or mp3")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"wav", "flac", "ogg", "mp3"}, CLI::ignore_case));
  command->add_flag("--stems", options->stems,
                    "Write a file per part, FILE.PART.WAV, instead of the "
                    "mix; without reverb and chorus");
  AddListenOptions(*command, options->listen);
  AddVerbosityFlags(*command);
  command->footer(kListenFooter);
  return {command, [options](CliConsole& console) {
            return RunRender(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
