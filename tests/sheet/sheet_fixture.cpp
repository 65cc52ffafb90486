/*
 * Prepares a folder with the test song and its libraries, and runs the external programs on files
 * in it. Sheets are written by Vort and read back by Summary as JSON, directly or after
 * MuseScoreImport has converted them to .mscx. File names are relative to the test's folder
 * throughout.
 */
#include "tests/sheet/sheet_fixture.h"

#include <cstring>
#include <filesystem>

#include "tests/sheet/lead_sheet_song.h"

namespace vortan::test {

void SheetTest::SetUp() {
  Put("LEAD.EX", LeadSheetSongCapture());
  for (const auto& [library, bytes] : LeadSheetSongLibraries())
    Put(library, bytes);
}

void SheetTest::Put(const std::string& path, const std::string& bytes) {
  std::filesystem::path full = dir_ / path;
  // The path may name a subfolder that does not exist yet.
  std::filesystem::create_directories(full.parent_path());
  WriteFile(full.string(), bytes);
}

ProgramResult SheetTest::Vort(const std::vector<std::string>& args) {
  ProgramResult result = RunProgram(VORT_PROGRAM, args, dir_.path());
  // Only a crash fails here. The exit status is left to the caller, so tests can also run commands
  // that must fail.
  EXPECT_EQ(result.signal, 0) << result.Describe();
  return result;
}

std::string SheetTest::VortOutput(const std::vector<std::string>& args) {
  ProgramResult result = Vort(args);
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  return result.out;
}

nlohmann::json SheetTest::Chart(const std::string& capture) {
  return nlohmann::json::parse(VortOutput({"info", capture, "--json"}));
}

nlohmann::json SheetTest::MuseScoreImport(const std::string& file) {
  RunOptions options;
  options.workingDirectory = dir_.path();
  // The offscreen platform needs no display, and pointing the home directory at the test's folder
  // keeps the user's own settings out of the result.
  options.environment = {"QT_QPA_PLATFORM=offscreen",
                         "XDG_RUNTIME_DIR=" + dir_.path(),
                         "HOME=" + dir_.path()};
  options.timeoutSeconds = 120;
  std::string out = file + ".mscx";
  ProgramResult result = RunProgram(MSCORE_PROGRAM, {"-o", out, file}, options);
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  return Summary("mscx", out);
}

nlohmann::json SheetTest::Summary(const std::string& kind,
                                  const std::string& file) {
  ProgramResult result = RunProgram(
      PYTHON_PROGRAM, {SHEET_SUMMARY, kind, dir_ / file}, dir_.path());
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  return nlohmann::json::parse(result.out);
}

std::string MuseScoreReading(std::string chartName) {
  const std::pair<const char*, const char*> readings[] = {
      {"m7(11)", "m7(add11)"}, {"m add9", "madd9"}, {"7(13)", "7(add13)"}};
  for (const auto& [chart, shown] : readings) {
    // Only the matching part is replaced, so root and bass stay: "Am7(11)/G" becomes
    // "Am7(add11)/G". Other names pass unchanged.
    size_t at = chartName.find(chart);
    if (at != std::string::npos) chartName.replace(at, strlen(chart), shown);
  }
  return chartName;
}

}  // namespace vortan::test
