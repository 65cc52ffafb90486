#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {

// A folder of its own for each test, and the real programs run in it.
class VortTest : public ::testing::Test {
 protected:
  ProgramResult Vort(const std::vector<std::string>& args,
                     const std::string& folder = "") {
    return Run(VORT_PROGRAM, args, folder);
  }
  ProgramResult Vortan(const std::vector<std::string>& args,
                       const std::string& folder = "") {
    return Run(VORTAN_PROGRAM, args, folder);
  }
  ProgramResult Patbank(const std::vector<std::string>& args,
                        const std::string& folder = "") {
    return Run(PATBANK_PROGRAM, args, folder);
  }

  // A file of the test's folder, by path relative to it; folders on the way
  // are made.
  void Put(const std::string& path, const std::string& bytes);
  std::string Read(const std::string& path) const {
    return ReadFile(dir_ / path);
  }
  bool Exists(const std::string& path) const { return FileExists(dir_ / path); }
  std::vector<std::string> FilesIn(const std::string& folder) const;

  TempDir dir_;

 private:
  ProgramResult Run(const std::string& program,
                    const std::vector<std::string>& args,
                    const std::string& folder);
};

}  // namespace vortan::test
