// vort: the command line of the converter, for people who work in a shell.
// Converts song captures, builds pattern libraries and shows what captures
// and libraries hold. Exit status: 0 when every file was done, 1 when any
// failed, 2 for a usage error.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "frontends/cli/command_words.h"
#include "frontends/cli/commands.h"
#ifdef VORT_LISTENING_PROGRAM
#include "frontends/cli/listening_handover.h"
#endif
#include "frontends/cli/short_usage.h"
#include "frontends/cli/wrapped_help.h"
#include "frontends/common/exit_status.h"
#include "frontends/common/program_arguments.h"
#include "frontends/common/program_start.h"
#include "frontends/common/stdio_console.h"

namespace {

constexpr int kUsageError = 2;

const char kDescription[] =
    "vort converts the memory dump of a pattern sequencer: song captures "
    "(.EX) into Standard MIDI Files (.MID) and their text form (.SLG), "
    "all-pattern captures into pattern libraries (.$LB), and shows what "
    "captures and libraries hold.";

const char kFooter[] =
    "Examples:\n"
    "  vort convert DEMO.EX              DEMO.MID and DEMO.SLG beside it\n"
    "  vort convert songs/*.EX -o midi   every song, results in midi/\n"
    "  vort library Normal.EX Vari.EX    Normal.$LB and Vari.$LB\n"
    "  vort info DEMO.EX                 tracks, libraries, chord chart\n"
    "  vort patterns Normal.\\$LB --json  the patterns of a library\n"
    "  vort play DEMO.EX                 listen to the song\n"
    "  vort render DEMO.EX               DEMO.WAV beside it\n"
    "  vort help convert                 the options of a command\n"
    "\n"
    "A song's accompaniment plays patterns from seven libraries named after "
    "the sections: Intro, Normal, Vari, Fill1, Fill2, Ending and User "
    "($LB). They are looked for in the folder given with -l, else in the "
    "capture's folder when it holds any of them, else in the current "
    "folder.\n"
    "\n"
    "Exit status:\n"
    "  0  every file was done\n"
    "  1  a file failed (vort goes on with the others)\n"
    "  2  a usage error: nothing was done";

// The words that name app's options: "-h", "--help", ...
std::vector<std::string> OptionWords(const CLI::App& app) {
  std::vector<std::string> words;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_snames())
      words.push_back("-" + name);
    for (const std::string& name : option->get_lnames())
      words.push_back("--" + name);
  }
  return words;
}

// The usage error for a word of args that is no option of its command (or
// of vort, before a command), with the nearest option; nullopt when there
// is none.
std::optional<std::string> UnknownOptionOf(
    const CLI::App& app, const std::vector<std::string>& args) {
  for (const CLI::App* command : app.get_subcommands({}))
    if (args.size() > 1 && args[1] == command->get_name())
      return vortan::UnknownOption(args, 2, command->get_name(),
                                   OptionWords(*command));
  return vortan::UnknownOption(args, 1, "", OptionWords(app));
}

int Run(const std::vector<std::string>& typed) {
  const std::vector<std::string> args = vortan::WithHelpWord(typed);
#ifdef VORT_LISTENING_PROGRAM
  if (vortan::IsListeningCommand(args))
    return vortan::HandOverToListening(typed);
#endif
  CLI::App app(kDescription, "vort");
  // Before the commands, which take it over.
  app.formatter(std::make_shared<vortan::WrappedHelp>());
  app.set_version_flag("--version", "vort " VORT_VERSION);
  app.require_subcommand(1);

  // vort's subcommands, in the order its help lists them. A new command is
  // a file NAME_command.cpp defining AddNameCommand (declared in
  // commands.h) and one line here.
  const std::vector<vortan::Command> commands = {
      vortan::AddConvertCommand(app), vortan::AddLibraryCommand(app),
      vortan::AddInfoCommand(app),    vortan::AddPatternsCommand(app),
      vortan::AddSheetCommand(app),   vortan::AddRenderCommand(app),
      vortan::AddPlayCommand(app),    vortan::AddCleanCommand(app),
  };
  // Set after the commands: a command added after it would repeat it.
  app.footer(kFooter);

  std::vector<std::string> names{"help"};
  for (const vortan::Command& command : commands)
    names.push_back(command.subcommand->get_name());
  if (auto unknown = vortan::UnknownCommand(args, names)) {
    std::fprintf(stderr, "%s\n", unknown->c_str());
    return kUsageError;
  }

  try {
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    // An option vort does not know is the likely cause of any failure to
    // read the command line (not of asking for help or the version).
    if (error.get_exit_code() != 0)
      if (std::optional<std::string> unknown = UnknownOptionOf(app, args)) {
        std::fprintf(stderr, "%s\n", unknown->c_str());
        return kUsageError;
      }
    // Nothing to work on: how to go on, in place of the parser's wording.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr)
      if (std::optional<std::string> usage = vortan::ShortUsage(app)) {
        std::fprintf(stderr, "%s\n", usage->c_str());
        return kUsageError;
      }
    int status = app.exit(error);
    return status == 0 ? 0 : kUsageError;
  }

  int status = 0;
  for (const vortan::Command& command : commands) {
    if (!command.subcommand->parsed()) continue;
    vortan::CliConsole console(vortan::VerbosityOf(*command.subcommand), stdout,
                               stderr);
    status = command.run(console);
    if (!console.outputOk()) {
      std::fprintf(stderr, "vort: cannot write to standard output\n");
      return 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  // What escapes the commands (out of memory, say) ends vort with status 1.
  vortan::StdioConsole failures(stdout, stderr);
  return vortan::RunReportingFailures("vort", failures, [&] {
    return Run(vortan::ExpandWildcards(vortan::ProgramArguments(argc, argv)));
  });
}
