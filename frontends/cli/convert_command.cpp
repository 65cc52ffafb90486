/*
 * Declares the convert command and runs a batch of song captures through it. RunConvert first
 * refuses a batch whose results clash, then has DoInOrder call ConvertOne for each file with a
 * console for that file. ConvertOne finds the capture, checks it, converts it and leaves the
 * closing lines to SayConverted. The jobs share the options, the folder listings and the output
 * folder, while warnings are held per song until its outcome is known. One failed song does not
 * stop the others; it only makes the exit status 1.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "accomp/pattern_library.h"
#include "capture/capture_header.h"
#include "convert/convert_capture.h"
#include "frontends/cli/batch_jobs.h"
#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/folder_options.h"
#include "frontends/cli/held_warnings.h"
#include "frontends/cli/missing_libraries.h"
#include "frontends/cli/output_folder.h"
#include "frontends/cli/result_clashes.h"
#include "inspect/capture_info.h"
#include "inspect/info_text.h"
#include "inspect/song_description.h"
#include "inspect/song_summary.h"
#include "io/listings_taken_once.h"
#include "io/vortan_error.h"
#include "sheet/daw_marks.h"

namespace vortan {
namespace {

// Returned before any conversion has started, unlike status 1, which can come with results of
// other songs in place.
constexpr int kUsageError = 2;

struct ConvertOptions {
  std::vector<std::string> files;  // song captures, with or without ".EX"
  std::string outputDirectory;     // "" = beside each capture
  std::string libraryDirectory;    // "" = search beside the capture
  bool strict = false;             // fail a song that plays a missing library
  int jobs = 0;                    // files converted side by side; 0 = cores
  MidiForm midi;
};

// For a capture "a/song.EX" and the result base "out/song", the line begins "a/song.EX ->
// out/song.MID, out/song.SLG: ". The song's midi field must already hold the options of this run,
// as it decides the DAW note.
std::string Summary(const std::string& capture, const std::string& result,
                    const SongInfo& song) {
  return capture + " -> " + result + ".MID" +
         (song.midi.forDaws ? " (for DAWs)" : "") + ", " + result +
         ".SLG: " + std::to_string(MidiTrackCount(song)) + " tracks, " +
         std::to_string(MeasureCount(song)) + " measures, " +
         FormatDuration(DurationSeconds(song));
}

// With --strict, a song that plays a missing library is not converted:
// false then, with the reason said.
bool PassesStrictCheck(const std::string& capture, const std::string& folder,
                       CliConsole& console, FileSystem& fs) {
  SongInfo song;
  try {
    song = InspectCapture(fs, capture, folder).song;
  } catch (const VortanError&) {
    return true;  // the conversion says what is wrong with it
  }
  // The same messages that SayConverted gives as warnings after a conversion are errors here,
  // before anything is written. No lines means that nothing is missing and the song may go on.
  std::vector<std::string> message =
      MissingLibrariesMessage(capture, folder, song, false, false);
  for (const std::string& line : message) console.Error(line);
  return message.empty();
}

// What vort says of a song whose results are in place, made from what the
// conversion made of it: nothing here may turn the landed results into a
// failure, so a summary that cannot be made is a warning.
void SayConverted(const std::string& capture, const ConversionRequest& request,
                  const ConvertedSong& converted, const MidiForm& midi,
                  HeldWarnings& warnings, CliConsole& console) {
  // The catch below takes every standard exception, not just VortanError: the results are already
  // written, so even a failure outside vort's own errors must end as a warning.
  try {
    SongInfo song = DescribeConvertedSong(converted);
    // The description is made from the converted song; the MIDI form is filled in from the command
    // line for Summary to read.
    song.midi = midi;
    std::vector<std::string> missing =
        MissingLibrariesMessage(capture, request.libraryDirectory, song,
                                warnings.ChordsDropped(), true);
    // A result with silent measures is said even with -q.
    if (missing.empty()) {
      console.Result(Summary(capture, request.outputBase, song));
    } else {
      console.IncompleteResult(Summary(capture, request.outputBase, song));
    }
    // Released after the summary line, so the song's own warnings follow it and the lines on
    // missing libraries come last.
    warnings.Release(!missing.empty());
    for (const std::string& line : missing) console.Warn(line);
  } catch (const std::exception& error) {
    warnings.Release(false);
    console.Warn(capture + ": warning: converted, but the summary failed: " +
                 error.what());
  }
}

// Converts one capture; false when it could not be done.
bool ConvertOne(const std::string& file, const ConvertOptions& options,
                OutputFolder& output, CliConsole& console, FileSystem& fs) {
  std::optional<FoundCapture> found = FindCapture(fs, file);
  if (!found) {
    console.Error(file + ": " + NoCaptureMessage(fs, file, "song capture"));
    return false;
  }
  const std::string& base = found->base;
  const std::string& capture = found->path;
  ConversionRequest request;
  request.baseName = base;
  request.libraryDirectory =
      LibraryDirectory(fs, base, options.libraryDirectory);
  request.outputBase = ResultBase(base, output.path());
  // Declared outside the try block so that the catch can still release what was held before the
  // error.
  HeldWarnings warnings(console);
  try {
    std::optional<CaptureKind> kind = KindOfCapture(fs, capture);
    // An empty kind is unequal to kSong as well, so a file that is no capture at all also ends
    // here, just without the hint about vort library.
    if (kind != CaptureKind::kSong) {
      console.Error(capture + ": not a song capture" +
                    (kind == CaptureKind::kAllPatterns
                         ? " (an all-pattern capture becomes a library "
                           "with: vort library " +
                               file + ")"
                         : std::string()));
      return false;
    }
    // Checked ahead of the output folder and the conversion, so a song refused by --strict creates
    // no folder and leaves earlier results alone.
    if (options.strict &&
        !PassesStrictCheck(capture, request.libraryDirectory, console, fs))
      return false;
    // Made only once a song has passed the checks, so a batch without a single song capture leaves
    // no new folder behind. Each song that gets this far calls it, possibly from several jobs at
    // once.
    output.Make();
    // The marks are part of the request, so the song has to be inspected before it is converted;
    // the plain form skips this extra reading.
    if (options.midi.forDaws)
      request.daw =
          DawMarksOf(InspectCapture(fs, capture, request.libraryDirectory).song,
                     options.midi.gmReset);
    ConversionReport report = ConvertCaptureAndReport(request, warnings, fs);
    // Anything but a converted song must leave here, because the report's song is dereferenced
    // below.
    if (report.result != ConversionResult::kConverted) {
      warnings.Release(false);
      console.Error(capture + ": not a song capture");
      return false;
    }
    SayConverted(capture, request, *report.song, options.midi, warnings,
                 console);
    // True whatever became of the summary, since the results are in place by now.
    return true;
  } catch (const VortanError& error) {
    // Released before the error is printed, so that the warnings leading up to it are read first.
    warnings.Release(false);
    console.Error(capture + ": " + error.what());
    return false;
  }
}

int RunConvert(const ConvertOptions& options, CliConsole& console,
               FileSystem& disk) {
  // The songs of a batch look for the same libraries in the same folders:
  // each folder is read once for all of them, and once for the names its
  // results may take.
  ListingsTakenOnce fs(disk,
                       options.files.size() > 1
                           ? ListingsTakenOnce::ResultNames::kFreeUnlessListed
                           : ListingsTakenOnce::ResultNames::kLookedUp);
  // Only the path is needed for the clash test; the folder itself is made later, by the first song
  // that needs it.
  OutputFolder output(options.outputDirectory);
  // Settled before any job starts, because jobs side by side would write to the same file: with -o
  // out, "a/song" and "b/song" both lead to out/song.MID. One extension stands for both results,
  // as they share their base.
  if (std::optional<std::string> clash =
          ResultClash(fs, options.files, output.path(), ".MID")) {
    console.Error(*clash);
    return kUsageError;
  }
  // 0 means that -j was not given: -j 3 stays 3, while 0 becomes the number of processors, at
  // least 1.
  int jobs = options.jobs > 0 ? options.jobs : AvailableCores();
  std::vector<bool> done = DoInOrder(
      options.files.size(), jobs, console,
      [&](size_t i, CliConsole& fileConsole) {
        // Runs on several threads when jobs is above 1. It must print on fileConsole, never on the
        // outer console, or the lines of different songs would mix.
        return ConvertOne(options.files[i], options, output, fileConsole, fs);
      });
  // Both tests are needed: a list shorter than the files may hold no false and still means that
  // some were not done.
  bool allDone = done.size() == options.files.size() &&
                 std::find(done.begin(), done.end(), false) == done.end();
  return allDone ? 0 : 1;
}

}  // namespace

// The closure returned keeps a reference to fs, so fs must outlive the command's run. The options
// are shared instead, as parsing fills them only after this function has returned.
Command AddConvertCommand(CLI::App& app, FileSystem& fs) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* command = app.add_subcommand(
      "convert",
      "Convert song captures into FILE.MID and FILE.SLG, and print a summary "
      "line per file");
  command
      ->add_option("FILE", options->files,
                   "Song capture, with or without its extension (song, "
                   "song.EX, song.ex)")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->outputDirectory,
                   "Write the results into DIR (made when missing) "
                   "instead of beside each capture")
      ->type_name("DIR")
      ->check(FolderOrNewPath());
  // Unlike the -o folder, this one must already exist, since it is only read from.
  command
      ->add_option("-l,--libraries", options->libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR")
      ->check(ExistingFolder());
  command->add_flag("--strict", options->strict,
                    "Do not convert a song that plays a section whose "
                    "library is missing (it fails, earlier results stay)");
  // PositiveNumber turns away a typed 0, which leaves 0 free to mean "not given" in RunConvert.
  command
      ->add_option("-j,--jobs", options->jobs,
                   "Convert up to N files side by side (default: one per "
                   "processor); the output is the same as one after another")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  AddMidiFormOptions(*command, options->midi);
  AddVerbosityFlags(*command);
  command->footer(
      "Libraries are looked for in -l DIR, else in the capture's folder when "
      "it holds any of them, else in the current folder. A song that plays a "
      "missing library converts with that accompaniment silent (vort says "
      "which, even with -q), or fails with --strict.");
  return {command, [options, &fs](CliConsole& console) {
            return RunConvert(*options, console, fs);
          }};
}

}  // namespace vortan
