/*
 * Keeps a test's files inside dir_: Put and FilesIn join their paths to it, and Run starts
 * programs there. A death by signal fails the test in Run; exit status and output are left to the
 * caller.
 */
#include "tests/cli/vort_fixture.h"

#include <algorithm>
#include <filesystem>

namespace vortan::test {

void VortTest::Put(const std::string& path, const std::string& bytes) {
  std::filesystem::path full = dir_ / path;
  std::filesystem::create_directories(full.parent_path());
  WriteFile(full.string(), bytes);
}

std::vector<std::string> VortTest::FilesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no set order, so two listings compare equal only once
  // sorted.
  std::sort(names.begin(), names.end());
  return names;
}

ProgramResult VortTest::Run(const std::string& program,
                            const std::vector<std::string>& args,
                            const std::string& folder) {
  ProgramResult result = RunProgram(program, args, dir_ / folder);
  EXPECT_EQ(result.signal, 0) << result.Describe();
  return result;
}

}  // namespace vortan::test
