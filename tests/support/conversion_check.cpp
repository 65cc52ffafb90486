/*
 * Runs a conversion with a recording console and judges the outcome by general rules instead of
 * one expected output. ConvertCatchingErrors gathers the result or error together with the
 * progress and warnings. ConversionProblems then compares the file snapshots, looks at the
 * warnings, hands the progress to UnexpectedProgress and ends with either the error report or the
 * result files. Progress lines are first matched one by one, and after a finished run their order
 * is checked too. Problems are collected as text, so one call can report several.
 */
#include "tests/support/conversion_check.h"

#include <algorithm>

#include "capture/section_kind.h"
#include "io/vortan_error.h"
#include "tests/support/midi_structure.h"

namespace vortan::test {
namespace {

// Returns the lines closed by a newline, without that newline; what follows the last one goes to
// *unfinished. "a\nb" gives {"a"} and "b", while "a\n" leaves *unfinished empty.
std::vector<std::string> SplitLines(const std::string& text,
                                    std::string* unfinished) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  *unfinished = text.substr(start);
  return lines;
}

// k is the channel shown and the track number is one higher: k = 1 gives "Track2(CH 1) Convert[".
std::string RecordedTrackLine(int k) {
  return "Track" + std::to_string(k + 1) + "(CH " + std::to_string(k) +
         ") Convert[..Reading....Writing..] End";
}

std::string MissingLibraryLine(std::string_view section) {
  return "Pattern[" + std::string(section) + "] Not Exist!";
}

std::vector<std::string> FixedLines() {
  std::vector<std::string> lines = {"Backing Track ..Reading.. End",
                                    "Track1(Tempo) Convert..Writing.. End",
                                    "Track6,7,8,9(CH 5,6,7,10) Convert",
                                    "Complete!", "SYSCAP File Not Found!"};
  for (int k = 1; k <= 4; ++k) lines.push_back(RecordedTrackLine(k));
  for (std::string_view section : kSectionNames)
    lines.push_back(MissingLibraryLine(section));
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The dots after prefix, or -1 when line is not prefix + dots + suffix (or,
// for an unfinished line, a beginning of that).
long DottedLine(std::string_view line, std::string_view prefix,
                std::string_view suffix, bool unfinished) {
  if (!StartsWith(line, prefix)) return -1;
  std::string_view rest = line.substr(prefix.size());
  // When nothing but dots is left, or nothing at all, the search returns npos; min turns that into
  // the full length, so the substr below yields an empty rest.
  size_t dots = std::min(rest.find_first_not_of('.'), rest.size());
  rest = rest.substr(dots);
  // For an unfinished line the roles swap: rest has to be a beginning of suffix, and an empty rest
  // counts. "Track6..[Wri" gives 2 when unfinished and -1 when finished.
  bool fits = unfinished ? StartsWith(suffix, rest) : rest == suffix;
  return fits ? static_cast<long>(dots) : -1;
}

long AccompanimentTrackLine(std::string_view line, int track, bool unfinished) {
  return DottedLine(line, "Track" + std::to_string(track), "[Writing]End",
                    unfinished);
}

bool IsRunLine(std::string_view line, bool unfinished) {
  for (const std::string& fixed : FixedLines())
    if (unfinished ? StartsWith(fixed, line) : line == fixed) return true;
  if (DottedLine(line, "Pattern Reading", "", unfinished) >= 0) return true;
  for (int track = 6; track <= 9; ++track)
    if (AccompanimentTrackLine(line, track, unfinished) >= 0) return true;
  return false;
}

// A finished run shows its lines in the order of its stages.
std::string OrderProblem(const std::vector<std::string>& lines) {
  size_t i = 0;
  // Past the end this yields an empty string, which matches no stage, so a run that stops early is
  // reported at its first absent stage.
  auto at = [&](size_t j) { return j < lines.size() ? lines[j] : ""; };
  // The '[' tells recorded tracks from "Track1(Tempo) Convert..", which also starts with "Track"
  // but belongs to the stages below.
  while (i < lines.size() && StartsWith(lines[i], "Track") &&
         lines[i].find("Convert[") != std::string::npos)
    ++i;
  // Progress that holds nothing beyond recorded track lines is accepted as it is.
  if (i == lines.size()) return "";
  size_t section = 0;
  while (i < lines.size() && StartsWith(lines[i], "Pattern[")) {
    // section only moves forward, so the lines may name some of the sections but must keep the
    // order of kSectionNames. Sections 0 then 2 pass; 2 then 0 runs to the end of the list and is
    // reported.
    while (section < kSectionNames.size() &&
           lines[i] != MissingLibraryLine(kSectionNames[section]))
      ++section;
    // Stepping past the match makes a repeated section fail as well.
    if (section++ == kSectionNames.size())
      return "library line out of order: " + lines[i];
    ++i;
  }
  const char* stages[] = {"Backing Track ..Reading.. End",
                          "Track1(Tempo) Convert..Writing.. End",
                          "Track6,7,8,9(CH 5,6,7,10) Convert"};
  for (const char* stage : stages)
    if (at(i++) != stage) return "expected \"" + std::string(stage) + "\"";
  if (DottedLine(at(i++), "Pattern Reading", "", false) < 0)
    return "expected the Pattern Reading line";
  // -1 means no track has been read yet; the first one sets the count the others must equal. Dots
  // of 3, 3, 2 fail at track 8.
  long dots = -1;
  for (int track = 6; track <= 9; ++track) {
    long trackDots = AccompanimentTrackLine(at(i++), track, false);
    if (trackDots < 0)
      return "expected the line of track " + std::to_string(track);
    if (dots >= 0 && trackDots != dots)
      return "tracks 6 to 9 show different numbers of plays";
    dots = trackDots;
  }
  if (at(i++) != "Complete!") return "expected \"Complete!\" after track 9";
  if (i != lines.size()) return "lines after \"Complete!\"";
  return "";
}

bool IsResult(const std::string& path, const std::string& base) {
  return path == base + ".MID" || path == base + ".SLG";
}

}  // namespace

std::string ConversionOutcome::Describe() const {
  std::string text;
  if (result) {
    text = "result " + std::to_string(static_cast<int>(*result));
  } else {
    text = "error " + std::to_string(errorNumber) + " (" + errorMessage + ")";
  }
  return text + ", progress \"" + progress.substr(0, 400) + "\"";
}

ConversionOutcome ConvertCatchingErrors(FileSystem& fs,
                                        const std::string& baseName,
                                        const std::string& libraryDirectory) {
  // Declared outside the try so that text shown before an error is still there to be moved into
  // the outcome.
  RecordingConsole console;
  ConversionOutcome outcome;
  try {
    outcome.result = ConvertCapture({baseName, libraryDirectory}, console, fs);
  } catch (const VortanError& error) {
    outcome.errorNumber = error.number();
    outcome.errorMessage = error.what();
  }
  outcome.progress = std::move(console.progress);
  outcome.warnings = std::move(console.warnings);
  return outcome;
}

std::string UnexpectedProgress(const std::string& progress,
                               std::optional<ConversionResult> result) {
  if (result == ConversionResult::kCaptureNotFound)
    return progress == "SYSCAP File Not Found!\n" ? "" : progress;
  // Nothing may be shown for this result, so the progress itself is the answer: empty means no
  // problem.
  if (result == ConversionResult::kNotSongCapture) return progress;
  std::string unfinished;
  std::vector<std::string> lines = SplitLines(progress, &unfinished);
  for (const std::string& line : lines)
    if (!IsRunLine(line, false)) return line;
  // With a result, leftover text is always unexpected; after an error it passes if it could be the
  // start of a run line.
  if (!unfinished.empty() && (result || !IsRunLine(unfinished, true)))
    return unfinished;
  // Order is judged only for runs that returned a result, since a run that failed may break off
  // between stages.
  if (result) return OrderProblem(lines);
  return "";
}

std::vector<std::string> ConversionProblems(const ConversionOutcome& outcome,
                                            const FileSnapshot& before,
                                            const FileSnapshot& after,
                                            const std::string& baseName) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& text) {
    problems.push_back(text + " [" + outcome.Describe() + "]");
  };

  // An empty result compares unequal, so a run that ended with an error counts as not converted.
  const bool converted = outcome.result == ConversionResult::kConverted;
  for (const auto& [path, content] : before) {
    // A conversion may replace results of an earlier run; whether they exist afterwards is checked
    // at the end.
    if (converted && IsResult(path, baseName)) continue;
    auto now = after.find(path);
    if (now == after.end())
      problem(path + " is gone");
    else if (now->second != content)
      problem(path + " was changed");
  }
  for (const auto& [path, content] : after)
    if (!before.count(path) && !(converted && IsResult(path, baseName)))
      problem(path + " was left");
  for (const std::string& warning : outcome.warnings)
    if (warning.empty() || warning.find('\n') != std::string::npos)
      problem("warning is not one line: \"" + warning + "\"");

  std::string unexpected = UnexpectedProgress(outcome.progress, outcome.result);
  if (!unexpected.empty()) problem("progress: " + unexpected);

  if (!outcome.result) {
    const int numbers[] = {kGeneralFailure,   kFileNotFound, kPathNotFound,
                           kTooManyOpenFiles, kAccessDenied, kReadFailure,
                           kWriteFailure};
    if (std::find(std::begin(numbers), std::end(numbers),
                  outcome.errorNumber) == std::end(numbers))
      problem("error number " + std::to_string(outcome.errorNumber));
    const std::string& message = outcome.errorMessage;
    if (message.empty() || message.find('\n') != std::string::npos)
      problem("error report is not one line");
    // The general failure is exempt from the "Error N: " start, but its message must still be a
    // single non-empty line.
    if (outcome.errorNumber != kGeneralFailure &&
        !StartsWith(message,
                    "Error " + std::to_string(outcome.errorNumber) + ": "))
      problem("error report does not start with its number");
    return problems;
  }

  // Other results need no output files, and the snapshot rules above have already covered them.
  if (!converted) return problems;
  auto midi = after.find(baseName + ".MID");
  if (midi == after.end()) {
    problem("no .MID");
  } else if (std::string why = MidiStructureProblem(midi->second);
             !why.empty()) {
    problem(".MID: " + why);
  }
  if (!after.count(baseName + ".SLG")) problem("no .SLG");
  return problems;
}

}  // namespace vortan::test
