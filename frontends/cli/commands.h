#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "inspect/capture_info.h"
#include "io/file_system.h"

namespace vortan {

// A subcommand of vort. Its Add...Command function declares it on vort's
// app, with its options and help, and returns how to run it once the
// command line named it; the run returns the exit status: 0 when every
// file was done, 1 when any failed, 2 for a usage error found only then.
struct Command {
  CLI::App* subcommand = nullptr;
  std::function<int(CliConsole&)> run;
};

// The files of vort convert are reached through fs.
Command AddConvertCommand(CLI::App& app, FileSystem& fs = RealFileSystem());
Command AddLibraryCommand(CLI::App& app);
Command AddInfoCommand(CLI::App& app);
Command AddPatternsCommand(CLI::App& app);
Command AddSheetCommand(CLI::App& app);
Command AddRenderCommand(CLI::App& app);
Command AddPlayCommand(CLI::App& app);
Command AddCleanCommand(CLI::App& app);

// Tries each item in turn, every one whatever became of those before, and
// gives the command's exit status: 0 when tryOne did every item, 1 when any
// failed.
template <typename Item, typename TryOne>
int TryEvery(const std::vector<Item>& items, TryOne tryOne) {
  bool allDone = true;
  for (const Item& item : items) allDone = tryOne(item) && allDone;
  return allDone ? 0 : 1;
}

// --midi exact|daw and --gm-reset, into form.
void AddMidiFormOptions(CLI::App& subcommand, MidiForm& form);

// -q and -v, for the commands that print a line per file.
void AddVerbosityFlags(CLI::App& subcommand);
// What the parsed subcommand's -q and -v ask for (kNormal without them).
Verbosity VerbosityOf(const CLI::App& subcommand);

}  // namespace vortan
