/*
 * Runs one conversion in an in-memory file system and turns a broken rule into an abort: one
 * ConvertAndCheck lays out the files of an input, the other converts and compares the files before
 * and after.
 */
#include "fuzz_conversion.h"

#include <cstdio>
#include <cstdlib>

#include "io/path.h"
#include "tests/support/conversion_check.h"

namespace vortan::fuzz {

void AbortOnProblems(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  for (const std::string& problem : problems)
    std::fprintf(stderr, "FINDING: %s\n", problem.c_str());
  std::abort();
}

void ConvertAndCheck(test::InMemoryFileSystem& fs) {
  // Taken first, because the run writes into the same fs and the check needs both states.
  test::FileSnapshot before = fs.Snapshot();
  test::ConversionOutcome outcome =
      test::ConvertCatchingErrors(fs, kBaseName, kLibraryDirectory);
  AbortOnProblems(
      test::ConversionProblems(outcome, before, fs.Snapshot(), kBaseName));
}

void ConvertAndCheck(const InputFiles& files) {
  test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  fs.AddDirectory(kLibraryDirectory);
  for (const auto& [name, bytes] : files.libraries)
    fs.Put(JoinPath(kLibraryDirectory, name), bytes);
  fs.Put(kCaptureName, files.capture);
  ConvertAndCheck(fs);
}

}  // namespace vortan::fuzz
