#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {

// A folder of its own for each test, the lead sheet's test song in it, and
// the programs that write and read sheets: vort, MuseScore (offscreen) and
// the summaries of sheet_summary.py.
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override;

  void Put(const std::string& path, const std::string& bytes);
  std::string Read(const std::string& path) const {
    return ReadFile(dir_ / path);
  }
  ProgramResult Vort(const std::vector<std::string>& args);
  // vort, which must succeed; its standard output.
  std::string VortOutput(const std::vector<std::string>& args);
  // The chart as vort info --json gives it.
  nlohmann::json Chart(const std::string& capture);
  // MuseScore's import of a file of the folder, saved as .mscx.
  nlohmann::json MuseScoreImport(const std::string& file);
  // sheet_summary.py's reading of a file of the folder.
  nlohmann::json Summary(const std::string& kind, const std::string& file);

  TempDir dir_;
};

// The name MuseScore shows for a chord of the chart: the chart's, except
// for three types whose added degree it writes as "add": m7(add11),
// madd9 and 7(add13).
std::string MuseScoreReading(std::string chartName);

}  // namespace vortan::test
