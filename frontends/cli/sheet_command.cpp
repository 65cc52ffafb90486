/*
 * Implements the sheet subcommand, from its options to the written chart. AddSheetCommand binds
 * the options to a shared SheetOptions and returns a callback that runs after parsing. For each
 * file that callback finds the capture, inspects it, has SongSheet choose what to chart, renders
 * the text and sends it to standard output or a result file. A file that fails is reported on the
 * console and gives false.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/cli/capture_paths.h"
#include "frontends/cli/commands.h"
#include "frontends/cli/folder_options.h"
#include "frontends/cli/held_warnings.h"
#include "frontends/cli/output_folder.h"
#include "inspect/capture_info.h"
#include "io/staged_file.h"
#include "io/vortan_error.h"
#include "sheet/chordpro_writer.h"
#include "sheet/ireal_writer.h"
#include "sheet/lead_sheet.h"
#include "sheet/musicxml_writer.h"

namespace vortan {
namespace {

enum class SheetFormat { kMusicXml, kChordPro, kIreal };

struct SheetOptions {
  std::vector<std::string> files;  // song captures, with or without ".EX"
  std::string output;              // "" beside each capture, "-" stdout
  std::string libraryDirectory;
  SheetFormat format = SheetFormat::kMusicXml;
  // Unset means that --melody was not given, which no track number could say; SongSheet relies on
  // the difference.
  std::optional<int> melodyTrack;
  int transpose = 0;
};

// Rendered switches over the same formats and must agree with this function. In both, default
// stands for MusicXML, so a new format needs its own case in each, or it would come out as
// MusicXML.
const char* Extension(SheetFormat format) {
  switch (format) {
    case SheetFormat::kChordPro:
      return ".cho";
    case SheetFormat::kIreal:
      return ".ireal.txt";
    default:
      return ".musicxml";
  }
}

std::string Rendered(const LeadSheet& sheet, SheetFormat format) {
  switch (format) {
    case SheetFormat::kChordPro:
      return LeadSheetChordPro(sheet);
    case SheetFormat::kIreal:
      return LeadSheetIrealLink(sheet);
    default:
      return LeadSheetMusicXml(sheet);
  }
}

// What is charted: the backing track's chords, and the melody asked for.
// A song without backing track has no chords: its lead sheet is the melody
// of a recorded track (the first, unless one is named), and only MusicXML
// can hold that. nullopt, with the reason, when there is nothing to write.
std::optional<LeadSheet> SongSheet(const SongInfo& song,
                                   const SheetOptions& options,
                                   std::string& reason) {
  // The request is a copy made for this song, so a track chosen below does not carry over to the
  // next file.
  SheetRequest request{options.melodyTrack, options.transpose};
  if (!song.backing) {
    // This comes before the melody is looked at: --format chordpro --melody 2 on such a song still
    // ends here.
    if (options.format != SheetFormat::kMusicXml) {
      reason =
          "the song has no backing track, so no chords to chart (its "
          "melody as a sheet: --format musicxml --melody TRACK)";
      return std::nullopt;
    }
    // Must stay ahead of the front() call below, which needs at least one track.
    if (song.tracks.empty()) {
      reason =
          "the song has neither a backing track nor a recorded track: "
          "nothing to write";
      return std::nullopt;
    }
    if (!request.melodyTrack) request.melodyTrack = song.tracks.front().track;
  }
  return MakeLeadSheet(song, request);
}

// The text goes through a StagedFile, and Commit is reached only after Write has returned: a write
// that throws leaves the result uncommitted.
void WriteResult(FileSystem& fs, const std::string& path,
                 const std::string& text) {
  StagedFile file(fs, path);
  file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  file.Commit();
}

// Adds up the chords over the measures. Three measures with 2, 0 and 1 chords give "SONG.EX ->
// SONG.musicxml: 3 measures, 3 chords", followed by ", melody" when the sheet has one.
std::string Summary(const std::string& capture, const std::string& result,
                    const LeadSheet& sheet) {
  size_t chords = 0;
  for (const SheetMeasure& m : sheet.measures) chords += m.chords.size();
  return capture + " -> " + result + ": " +
         std::to_string(sheet.measures.size()) + " measures, " +
         std::to_string(chords) + " chords" +
         (sheet.hasMelody ? ", melody" : "");
}

// Handles one file from lookup to result. Each way out that returns false has first put an error
// on the console, so the caller needs only the flag.
bool SheetOne(const std::string& file, const SheetOptions& options,
              CliConsole& console, FileSystem& fs) {
  std::optional<FoundCapture> found = FindCapture(fs, file);
  if (!found) {
    console.Error(file + ": " + NoCaptureMessage(fs, file, "song capture"));
    return false;
  }
  const std::string& base = found->base;
  const std::string& capture = found->path;
  try {
    // The kind is checked before the full inspection, because the steps below work on info.song.
    if (KindOfCapture(fs, capture) != CaptureKind::kSong) {
      console.Error(capture + ": not a song capture");
      return false;
    }
    // The same folder serves the inspection and the warning about missing libraries, so the
    // warning speaks of the folder that was really searched.
    const std::string libraries =
        LibraryDirectory(fs, base, options.libraryDirectory);
    CaptureInfo info = InspectCapture(fs, capture, libraries);
    // The warning that follows from missing libraries is said within what
    // vort says about those, as vort convert says it.
    HeldWarnings warnings(console);
    for (const std::string& warning : info.song.warnings)
      warnings.Warn(warning);
    // Released before SongSheet is asked, so that the warnings are not lost when there turns out
    // to be nothing to write.
    warnings.ReleaseWithMissingLibraries(capture, libraries, info.song);
    std::string reason;
    std::optional<LeadSheet> sheet = SongSheet(info.song, options, reason);
    if (!sheet) {
      console.Error(capture + ": " + reason);
      return false;
    }
    std::string text = Rendered(*sheet, options.format);
    // Returns before a folder is made or a summary given: with "-" no file is written, and "-"
    // never reaches OutputFolder as a folder name.
    if (options.output == "-") {
      console.Report(text);
      return true;
    }
    // The folder is made only now, with the text already rendered, so a capture that fails earlier
    // does not cause an empty one.
    OutputFolder folder(options.output);
    folder.Make();
    std::string result =
        ResultBase(base, folder.path()) + Extension(options.format);
    WriteResult(fs, result, text);
    console.Result(Summary(capture, result, *sheet));
    return true;
  } catch (const VortanError& error) {
    // Only a VortanError is turned into a failed file here; other exceptions, such as
    // std::bad_alloc, leave this function.
    console.Error(capture + ": " + error.what());
    return false;
  }
}

int RunSheet(const SheetOptions& options, CliConsole& console, FileSystem& fs) {
  return TryEvery(options.files, [&](const std::string& file) {
    return SheetOne(file, options, console, fs);
  });
}

}  // namespace

Command AddSheetCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them while parsing, after this function has
  // returned. The callbacks below each hold a share of the struct, which keeps it alive until then
  // and through the run.
  auto options = std::make_shared<SheetOptions>();
  CLI::App* command = app.add_subcommand(
      "sheet",
      "Write the lead sheet of song captures: the chord chart with its "
      "sections, tempos and time signatures, and a recorded track as the "
      "melody, as MusicXML (FILE.musicxml), ChordPro (FILE.cho) or an "
      "iReal Pro link (FILE.ireal.txt)");
  command
      ->add_option("FILE", options->files,
                   "Song capture, with or without its extension")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->output,
                   "Write the sheets into DIR (made when missing) instead of "
                   "beside each capture; - for standard output")
      ->type_name("DIR")
      ->check(CLI::Validator(
          [](std::string& name) {
            // A validator returns an empty string to accept a value. "-" is let through here
            // because the folder check is meant for paths.
            return name == "-" ? std::string() : FolderOrNewPath()(name);
          },
          ""));
  command
      ->add_option("-l,--libraries", options->libraryDirectory,
                   "Look for the pattern libraries in DIR")
      ->type_name("DIR")
      ->check(ExistingFolder());
  command
      ->add_option_function<std::string>(
          "--format",
          [options](const std::string& value) {
            // The IsMember check runs before this callback, so the last branch is reached only for
            // "musicxml".
            options->format = value == "chordpro" ? SheetFormat::kChordPro
                              : value == "ireal"  ? SheetFormat::kIreal
                                                  : SheetFormat::kMusicXml;
          },
          "musicxml (the default), chordpro or ireal")
      ->check(CLI::IsMember({"musicxml", "chordpro", "ireal"}))
      ->type_name("FORMAT");
  command
      ->add_option("--melody", options->melodyTrack,
                   "Write the recorded track TRACK (its number in vort info) "
                   "as the melody, quantised to sixteenths or eighth "
                   "triplets")
      ->type_name("TRACK");
  command
      ->add_option("--transpose", options->transpose,
                   "Move chords, bass notes and melody by N semitones")
      ->check(CLI::Range(-48, 48))
      ->type_name("N");
  AddVerbosityFlags(*command);
  command->footer(
      "The chart follows the song in play order, repeats unrolled, with a "
      "rehearsal mark where each pattern starts. A song without backing "
      "track has no chords: its MusicXML sheet is the melody of a recorded "
      "track (the first, unless --melody names one).");
  // The real file system enters only here; the functions above work on whichever one they are
  // handed.
  return {command, [options](CliConsole& console) {
            return RunSheet(*options, console, RealFileSystem());
          }};
}

}  // namespace vortan
