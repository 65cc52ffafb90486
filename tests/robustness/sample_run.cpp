/*
 * Builds the sample run's starting files, converts them in memory, and holds the real program to
 * the same behaviour. ConvertAndCheck snapshots the file system before converting, because the
 * rules it checks compare the state before with the state after. ExpectProgramAgrees then takes
 * the same starting files, the outcome and a later snapshot, and replays the run as a separate
 * process in a temporary directory.
 */
#include "sample_run.h"

#include <gtest/gtest.h>

#include "tests/support/program_runner.h"
#include "tests/support/sample_song.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {

Files SampleRunFiles() {
  Files files = SampleLibraries();
  files["song.EX"] = SampleSongCapture();
  files["notes.txt"] = "the user's own file\n";
  files["song.MID"] = "an earlier result";
  files["song.SLG"] = "an earlier result";
  return files;
}

InMemoryFileSystem FileSystemWith(const Files& files) {
  InMemoryFileSystem fs;
  for (const auto& [name, bytes] : files) fs.Put(name, bytes);
  return fs;
}

ConversionOutcome ConvertAndCheck(InMemoryFileSystem& fs,
                                  const std::string& label) {
  FileSnapshot before = fs.Snapshot();
  ConversionOutcome outcome = ConvertCatchingErrors(fs, kSongBase, "");
  for (const std::string& problem :
       ConversionProblems(outcome, before, fs.Snapshot(), kSongBase))
    ADD_FAILURE() << label << ": " << problem;
  return outcome;
}

int ExitStatusOf(const ConversionOutcome& outcome) {
  // Without a result the conversion ended in an error, and its error number is the expected exit
  // status.
  if (!outcome.result) return outcome.errorNumber;
  switch (*outcome.result) {
    case ConversionResult::kConverted:
      return 0;
    case ConversionResult::kNotSongCapture:
      return 1;
    case ConversionResult::kCaptureNotFound:
      return 2;
  }
  return -1;
}

void ExpectProgramAgrees(const Files& files, const ConversionOutcome& inMemory,
                         const FileSnapshot& after, const std::string& label) {
  TempDir dir;
  for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
  ProgramResult run = RunProgram(VORTAN_PROGRAM, {kSongBase}, dir.path());
  SCOPED_TRACE(label + ": " + run.Describe());
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, ExitStatusOf(inMemory));
  // The program may end an unfinished progress line before its report.
  if (run.out != inMemory.progress || inMemory.result) {
    // Output that differs from the progress text is allowed in one way: a single newline added
    // after an error. With a result it must match exactly.
    EXPECT_EQ(run.out, inMemory.progress + (inMemory.result ? "" : "\n"));
  }
  std::string err;
  for (const std::string& warning : inMemory.warnings) err += warning + "\n";
  if (!inMemory.result) err += inMemory.errorMessage + "\n";
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(ReadFile(dir / "song.EX"), files.at("song.EX"));
  for (const char* result : {"song.MID", "song.SLG"}) {
    auto expected = after.find(result);
    // A result the in-memory run did not leave behind must be absent from the real directory too.
    if (expected == after.end()) {
      EXPECT_FALSE(FileExists(dir / result)) << result;
    } else {
      EXPECT_EQ(ReadFile(dir / result), expected->second) << result;
    }
  }
}

}  // namespace vortan::test
