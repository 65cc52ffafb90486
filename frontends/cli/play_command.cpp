/*
 * Plays a song live while showing its position, until it ends, its tail is cut or a signal
 * arrives. HearSong prepares the song and calls Play, which polls the playback; the signal handler
 * only stores the signal's number in stopSignal for that loop to read. The order at the end
 * matters: the playback is destroyed, the line finished, the earlier handlers restored, and only
 * then is the signal raised again.
 */
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "audio/live_playback.h"
#include "audio/midi_render.h"
#include "audio/midi_timeline.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/listen_options.h"
#include "frontends/cli/listened_song.h"
#include "frontends/cli/listening_commands.h"
#include "frontends/cli/play_position.h"

namespace vortan {
namespace {

// Sets how often the position is read and also how long a stop request may wait before the loop
// sees it.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct PlayOptions {
  std::string file;
  std::string driver;
  ListenOptions listen;
};

// 0 means no signal yet. A volatile sig_atomic_t is a type that a signal handler may store to.
volatile std::sig_atomic_t stopSignal = 0;

void RequestStop(int signal) { stopSignal = signal; }

// While it lives, Ctrl+C (and SIGTERM) asks the playback to stop instead of
// ending the program at once, so that the sound stops and the line is
// finished; the program then ends by the signal all the same.
class StopOnInterrupt {
 public:
  StopOnInterrupt() {
    // Cleared before the handlers go in, so that a signal arriving right after them is not lost.
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~StopOnInterrupt() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  StopOnInterrupt(const StopOnInterrupt&) = delete;
  StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// Shows the position on one line: redrawn in place on a terminal, a new
// line for every change elsewhere (a log, a pipe).
class PositionLine {
 public:
  explicit PositionLine(std::FILE* out)
      : out_(out), terminal_(isatty(fileno(out))) {}

  void Show(const std::string& text) {
    // The loop asks about 20 times a second, while the text changes far less often; without this a
    // log would fill with equal lines.
    if (text == shown_) return;
    if (terminal_) {
      // Spaces wipe what a longer text left behind: after 30 characters, a text of 27 gets 3
      // spaces.
      std::string padding(
          shown_.size() > text.size() ? shown_.size() - text.size() : 0, ' ');
      std::fprintf(out_, "\r%s%s", text.c_str(), padding.c_str());
    } else {
      std::fprintf(out_, "%s\n", text.c_str());
    }
    // A line redrawn with "\r" has no newline, so it could stay in the buffer unseen.
    std::fflush(out_);
    shown_ = text;
  }
  void End() {
    if (terminal_ && !shown_.empty()) std::fprintf(out_, "\n");
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  bool terminal_;
  std::string shown_;
};

int Play(const SongToHear& song, const std::string& driver) {
  PlayPosition position(song.timeline, song.song.measures,
                        song.settings.tempoFactor);
  PositionLine line(stdout);
  // In place before the playback starts, so that a signal during the start is caught too. A
  // pointer lets it end before raise() below.
  auto stopOnInterrupt = std::make_unique<StopOnInterrupt>();
  int stoppedBy = 0;
  {
    audio::LivePlayback playback(song.song.midi, song.settings, driver);
    const int64_t endTick = song.timeline.endTick;
    // max() means the end is not reached; the difference from now is then negative and the tail
    // limit cannot apply.
    auto endedAt = std::chrono::steady_clock::time_point::max();
    while (!playback.Finished()) {
      if (stopSignal) {
        stoppedBy = stopSignal;
        break;
      }
      // Held at the end while the last voices ring, so that the time shown does not run past the
      // song.
      int64_t tick = std::min(playback.Tick(), endTick);
      line.Show(position.Describe(tick));
      auto now = std::chrono::steady_clock::now();
      // Set once, at the first poll that finds the end reached, so the tail is measured from
      // there.
      if (tick >= endTick && endedAt == endedAt.max()) endedAt = now;
      // Voices that ring on and on are cut as a render cuts them.
      if (now - endedAt > std::chrono::duration<double>(audio::kMaxTailSeconds))
        break;
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  line.End();
  stopOnInterrupt.reset();
  // With the earlier handlers back, the signal has its former effect, by default ending the
  // program. Where it was ignored, Play returns 0.
  if (stoppedBy) std::raise(stoppedBy);
  return 0;
}

}  // namespace

Command AddPlayCommand(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* command = app.add_subcommand("play", kPlaySummary);
  command
      ->add_option("FILE", options->file,
                   "Song capture (converted in memory; nothing is written) or "
                   "MIDI file (.MID)")
      ->required()
      ->type_name("");
  AddListenOptions(*command, options->listen);
  command
      ->add_option("--driver", options->driver,
                   "fluidsynth's audio driver: pipewire, pulseaudio, alsa, "
                   "jack, file ... (default: fluidsynth's choice)")
      ->type_name("NAME");
  command->footer(kListenFooter);
  return {command, [options](CliConsole& console) {
            return HearSong(options->file, options->listen, console,
                            RealFileSystem(), [&](const SongToHear& song) {
                              return Play(song, options->driver);
                            });
          }};
}

}  // namespace vortan
