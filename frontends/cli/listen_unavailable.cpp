// A vort built without the synthesiser library (the Windows build, or one
// without libfluidsynth and libsndfile): vort render and vort play say so
// and where to listen instead.

#include <memory>
#include <string>

#include "frontends/cli/commands.h"

namespace vortan {
namespace {

#ifdef _WIN32
// Both branches must define the same four strings, which Unavailable joins into one message. This
// one and kPage end without punctuation because the joining adds it; kElse brings its own full
// stop.
constexpr char kWhy[] =
    "not in the Windows build of vort, which has no synthesiser";
constexpr char kPage[] =
    "Open page\\index.html, the converter page beside vort.exe, in a browser";
constexpr char kElse[] = "Or use it on Linux.";
constexpr char kReadme[] = "README.txt";
#else
constexpr char kWhy[] =
    "not in this build of vort, made without libfluidsynth and libsndfile";
constexpr char kPage[] = "Open the converter page in a browser";
constexpr char kElse[] =
    "Or install them (on Debian: apt install libfluidsynth-dev "
    "libsndfile1-dev) and build vort again.";
constexpr char kReadme[] = "README.md";
#endif

Command Unavailable(CLI::App& app, const std::string& name,
                    const std::string& what) {
  CLI::App* command =
      app.add_subcommand(name, what + " (not in this build: use the page)");
  // Files and options typed after the command word get through the parsing, so the user sees the
  // explanation instead of a complaint about unknown arguments.
  command->allow_extras();
  // The action runs after this function has returned, so it holds its own copy of the name.
  return {command, [name](CliConsole& console) {
            console.Error("vort " + name + ": " + kWhy + ". " + kPage +
                          ": its Play button plays songs and \"Download "
                          "WAV\" renders them (" +
                          kReadme + ", Listening). " + kElse);
            return 1;
          }};
}

}  // namespace

// listen_elsewhere.cpp defines AddRenderCommand and AddPlayCommand too, so a program can link only
// one of the two files.
Command AddRenderCommand(CLI::App& app) {
  return Unavailable(app, "render", "Render songs to audio files");
}

Command AddPlayCommand(CLI::App& app) {
  return Unavailable(app, "play", "Play a song through the system's audio");
}

}  // namespace vortan
