// The Windows build has no synthesiser library: vort render and vort play
// say so and where to listen instead.

#include <memory>
#include <string>

#include "frontends/cli/commands.h"

namespace vortan {
namespace {

Command Unavailable(CLI::App& app, const std::string& name,
                    const std::string& what) {
  CLI::App* command = app.add_subcommand(
      name, what + " (not in the Windows build: use the page)");
  command->allow_extras();
  return {command, [name](CliConsole& console) {
            console.Error(
                "vort " + name +
                ": not in the Windows build of vort, which has no "
                "synthesiser. Open the converter page in a browser: its "
                "Play button plays songs and \"Download WAV\" renders them "
                "(README.md, Listening). Or use vort " +
                name + " on Linux.");
            return 1;
          }};
}

}  // namespace

Command AddRenderCommand(CLI::App& app) {
  return Unavailable(app, "render", "Render songs to audio files");
}

Command AddPlayCommand(CLI::App& app) {
  return Unavailable(app, "play", "Play a song through the system's audio");
}

}  // namespace vortan
