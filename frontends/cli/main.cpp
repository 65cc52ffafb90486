// vort: the command line of the converter, for people who work in a shell.
// Converts song captures, builds pattern libraries and shows what captures
// and libraries hold. Exit status: 0 when every file was done, 1 when any
// failed, 2 for a usage error.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "frontends/cli/cli_console.h"
#include "frontends/cli/commands.h"
#include "frontends/common/exit_status.h"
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
    "\n"
    "A song's accompaniment plays patterns from seven libraries named after "
    "the sections: Intro, Normal, Vari, Fill1, Fill2, Ending and User "
    "($LB). They are looked for in the folder given with -l, else in the "
    "capture's folder when it holds any of them, else in the current "
    "folder.\n"
    "\n"
    "Exit status: 0 when every file was done, 1 when any failed, 2 for a "
    "usage error.";

struct Verbosity {
  bool quiet = false;
  bool verbose = false;

  vortan::Verbosity Level() const {
    if (quiet) return vortan::Verbosity::kQuiet;
    return verbose ? vortan::Verbosity::kVerbose : vortan::Verbosity::kNormal;
  }
};

void AddVerbosity(CLI::App& command, Verbosity& verbosity) {
  CLI::Option* quiet =
      command.add_flag("-q,--quiet", verbosity.quiet, "Print only errors");
  command
      .add_flag("-v,--verbose", verbosity.verbose,
                "Also print the progress lines of each run")
      ->excludes(quiet);
}

int Run(int argc, char** argv) {
  CLI::App app(kDescription, "vort");
  app.set_version_flag("--version", "vort " VORT_VERSION);
  app.require_subcommand(1);
  Verbosity verbosity;

  vortan::ConvertOptions convert;
  CLI::App* convertCommand = app.add_subcommand(
      "convert",
      "Convert song captures into FILE.MID and FILE.SLG, and print a summary "
      "line per file");
  convertCommand
      ->add_option("FILE", convert.files,
                   "Song capture, with or without its extension (song, "
                   "song.EX, song.ex)")
      ->required()
      ->type_name("");
  convertCommand
      ->add_option("-o,--output", convert.outputDirectory,
                   "Write the results into DIR (made when missing) "
                   "instead of beside each capture")
      ->type_name("DIR");
  convertCommand
      ->add_option("-l,--libraries", convert.libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR");
  AddVerbosity(*convertCommand, verbosity);

  vortan::LibraryOptions library;
  CLI::App* libraryCommand = app.add_subcommand(
      "library",
      "Build a pattern library NAME.$LB from each all-pattern capture "
      "NAME.EX");
  libraryCommand
      ->add_option("FILE", library.files,
                   "All-pattern capture, with or without its extension")
      ->required()
      ->type_name("");
  libraryCommand
      ->add_option("-o,--output", library.outputDirectory,
                   "Write the libraries into DIR (made when "
                   "missing) instead of beside each capture")
      ->type_name("DIR");
  AddVerbosity(*libraryCommand, verbosity);

  vortan::InfoOptions info;
  CLI::App* infoCommand = app.add_subcommand(
      "info",
      "Show what a capture holds: song name, tempo, recorded tracks, "
      "libraries and the chord chart; or the patterns of an all-pattern "
      "capture");
  infoCommand
      ->add_option("FILE", info.file,
                   "Song capture or all-pattern capture, with or without its "
                   "extension")
      ->required()
      ->type_name("");
  infoCommand
      ->add_option("-l,--libraries", info.libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR");
  infoCommand->add_flag("--json", info.json,
                        "Print one JSON document (see vort-info.schema.json)");

  vortan::PatternsOptions patterns;
  CLI::App* patternsCommand = app.add_subcommand(
      "patterns",
      "List the patterns of a pattern library: number, name, time "
      "signature, bars, length and events per part");
  patternsCommand
      ->add_option("LIBRARY", patterns.file,
                   "Pattern library, with or without its extension .$LB")
      ->required()
      ->type_name("");
  patternsCommand->add_flag(
      "--json", patterns.json,
      "Print one JSON document (see vort-info.schema.json)");

  // Set last: commands added after it would repeat it.
  app.footer(kFooter);
  convertCommand->footer(
      "Libraries are looked for in -l DIR, else in the capture's folder when "
      "it holds any of them, else in the current folder. A song that plays a "
      "missing library converts with that accompaniment silent; vort says "
      "which.");
  libraryCommand->footer(
      "The converters read the libraries Intro.$LB, Normal.$LB, Vari.$LB, "
      "Fill1.$LB, Fill2.$LB, Ending.$LB and User.$LB: name each capture "
      "after its section.");
  infoCommand->footer(
      "The chord chart has one line per measure in play order, repeats "
      "unrolled: measure, section and pattern where a pattern starts (| "
      "where one goes on), time signature, chords by beat (beat:chord, 1.5 "
      "is the second eighth of beat 1) and tempos.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : kUsageError;
  }

  vortan::CliConsole console(verbosity.Level(), stdout, stderr);
  int status = 0;
  if (convertCommand->parsed()) status = vortan::RunConvert(convert, console);
  if (libraryCommand->parsed()) status = vortan::RunLibrary(library, console);
  if (infoCommand->parsed()) status = vortan::RunInfo(info, console);
  if (patternsCommand->parsed())
    status = vortan::RunPatterns(patterns, console);
  if (!console.outputOk()) {
    std::fprintf(stderr, "vort: cannot write to standard output\n");
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  // What escapes the commands (out of memory, say) ends vort with status 1.
  vortan::StdioConsole failures(stdout, stderr);
  return vortan::RunReportingFailures("vort", failures,
                                      [&] { return Run(argc, argv); });
}
