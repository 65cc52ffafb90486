// The listening commands of a vort that hands them over to vort-listen
// (listening_handover.h) before reading its command line: here they are
// only listed, for vort's help and its list of command words.

#include <string>

#include "frontends/cli/commands.h"
#include "frontends/cli/listening_commands.h"

namespace vortan {
namespace {

Command ListedOnly(CLI::App& app, const std::string& name,
                   const std::string& summary) {
  CLI::App* command = app.add_subcommand(name, summary);
  command->allow_extras();
  return {command, [name](CliConsole& console) {
            console.Error("vort " + name + ": runs in vort-listen only");
            return 1;
          }};
}

}  // namespace

Command AddRenderCommand(CLI::App& app) {
  return ListedOnly(app, "render", kRenderSummary);
}

Command AddPlayCommand(CLI::App& app) {
  return ListedOnly(app, "play", kPlaySummary);
}

}  // namespace vortan
