#pragma once

#include <map>
#include <string>

#include "tests/support/conversion_check.h"
#include "tests/support/in_memory_file_system.h"

namespace vortan::test {

// File name -> bytes of the files a run starts from.
using Files = std::map<std::string, std::string>;

// The run of the sample song as a user has it in one directory: the
// capture song.EX, the libraries, a file of the user's own and the results
// of an earlier run, which the run overwrites.
constexpr char kSongBase[] = "song";
Files SampleRunFiles();

// An in-memory file system holding files.
InMemoryFileSystem FileSystemWith(const Files& files);

// Converts kSongBase in fs (libraries in the same directory) and returns
// the outcome; expects every rule of ConversionProblems to hold, naming
// label in the failure.
ConversionOutcome ConvertAndCheck(InMemoryFileSystem& fs,
                                  const std::string& label);

// Runs the real vortan on files in a fresh directory and expects it to do
// exactly what the run in memory did: the same standard output, the
// warnings and the error report on standard error, the exit status for the
// outcome, the same results, and the capture unchanged.
void ExpectProgramAgrees(const Files& files, const ConversionOutcome& inMemory,
                         const FileSnapshot& after, const std::string& label);

// The exit status of vortan for an outcome.
int ExitStatusOf(const ConversionOutcome& outcome);

}  // namespace vortan::test
