#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_capture.h"
#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan::test {

// A progress console that keeps what the run showed.
class RecordingConsole : public ProgressConsole {
 public:
  void Write(std::string_view text) override { progress.append(text); }
  void Warn(std::string_view line) override { warnings.emplace_back(line); }

  std::string progress;
  std::vector<std::string> warnings;
};

// How one conversion ended: with a result, or with a numbered error.
struct ConversionOutcome {
  std::optional<ConversionResult> result;
  int errorNumber = 0;
  std::string errorMessage;
  std::string progress;
  std::vector<std::string> warnings;

  // A one-line summary for test failure messages.
  std::string Describe() const;
};

// Runs ConvertCapture and catches the numbered errors. Anything else a run
// throws is a fault of the core and propagates.
ConversionOutcome ConvertCatchingErrors(FileSystem& fs,
                                        const std::string& baseName,
                                        const std::string& libraryDirectory);

// Path -> content of every file, before or after a run.
using FileSnapshot = std::map<std::string, std::string>;

// What every run must satisfy, whatever its input: an error carries one of
// the run's numbers and a one-line report ("Error N: ..." for a failed file
// operation); the progress lines are the run's own; a run that does not
// convert leaves every file as it was and no file of its own; a converted
// run changes no file but its results, leaves valid results (a strict MIDI
// reader accepts the .MID) and no other file. Returns the broken rules.
std::vector<std::string> ConversionProblems(const ConversionOutcome& outcome,
                                            const FileSnapshot& before,
                                            const FileSnapshot& after,
                                            const std::string& baseName);

// What in progress is not what a run with that result writes ("" =
// nothing): a converted run writes its lines in the order of its stages; a
// run that ended with an error (no result) may leave its last line
// unfinished.
std::string UnexpectedProgress(const std::string& progress,
                               std::optional<ConversionResult> result);

}  // namespace vortan::test
