// Windows paths in vort.exe, vortan.exe and patbank.exe under Wine: drive
// letters, backslashes, names outside the ANSI code page, -o and -l, and
// wildcards, which the Windows shells leave to the program. The results
// must be the bytes the Linux build writes.

#include "tests/wine/windows_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "capture/section_kind.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

// The demo's captures and libraries in songs/, and its results made by the
// Linux build in expected/; the Windows programs run in the test's folder.
class WindowsPaths : public testing::Test {
 protected:
  void SetUp() override {
    const std::string songs = dir_ / "songs";
    const std::string expected = dir_ / "expected";
    for (const std::string& folder : {songs, expected}) {
      std::filesystem::create_directories(folder);
      ASSERT_EQ(RunNative(MAKE_DEMO_PROGRAM, {folder}, {}).exitStatus, 0);
    }
    for (std::string_view section : kSectionNames) {
      RunOptions there;
      there.workingDirectory = songs;
      const std::string name(section);
      ASSERT_EQ(RunNative(PATBANK_PROGRAM, {name}, there).exitStatus, 0);
      there.workingDirectory = expected;
      ASSERT_EQ(RunNative(PATBANK_PROGRAM, {name}, there).exitStatus, 0);
    }
    RunOptions there;
    there.workingDirectory = expected;
    ASSERT_EQ(RunNative(VORTAN_PROGRAM, {"DEMO"}, there).exitStatus, 0);
  }

  // The Windows build of program, in the test's folder (or in folder).
  ProgramResult Windows(const std::string& program,
                        const std::vector<std::string>& args,
                        const std::string& folder = "") {
    RunOptions options;
    options.workingDirectory = dir_ / folder;
    // Wine reads the command line and file names in the locale's encoding.
    options.environment = {"LC_ALL=C.UTF-8"};
    options.timeoutSeconds = 300;
    return RunUnderWine(WindowsProgram(program), args, options);
  }

  void ExpectDemoResults(const std::string& base) {
    for (const char* extension : {".MID", ".SLG"})
      EXPECT_EQ(ReadFile(dir_ / (base + extension)),
                ReadFile(dir_ / (std::string("expected/DEMO") + extension)))
          << base << extension;
  }

  void CopyDemo(const std::string& folder) {
    std::filesystem::create_directories(dir_ / folder);
    for (const auto& entry :
         std::filesystem::directory_iterator(dir_ / "songs"))
      std::filesystem::copy_file(
          entry.path(),
          dir_ / (folder + "/") + entry.path().filename().string());
  }

  TempDir dir_;
};

TEST_F(WindowsPaths, ConvertTakesDriveLettersBackslashesAndFolders) {
  ProgramResult absolute =
      Windows(VORT_PROGRAM, {"convert", WindowsPath(dir_ / "songs/DEMO.EX")});
  EXPECT_EQ(absolute.exitStatus, 0) << absolute.Describe();
  EXPECT_EQ(absolute.err, "");
  ExpectDemoResults("songs/DEMO");

  std::filesystem::create_directories(dir_ / "libs");
  for (std::string_view section : kSectionNames)
    std::filesystem::copy_file(
        dir_ / ("songs/" + std::string(section) + ".$LB"),
        dir_ / ("libs/" + std::string(section) + ".$LB"));
  std::filesystem::create_directories(dir_ / "bare");
  std::filesystem::copy_file(dir_ / "songs/DEMO.EX", dir_ / "bare/DEMO.EX");
  ProgramResult relative =
      Windows(VORT_PROGRAM,
              {"convert", "bare\\DEMO.EX", "-o", "out\\midi", "-l", "libs"});
  EXPECT_EQ(relative.exitStatus, 0) << relative.Describe();
  EXPECT_EQ(relative.out,
            "bare\\DEMO.EX -> out\\midi\\DEMO.MID, out\\midi\\DEMO.SLG: 7 "
            "tracks, 20 measures, 0:42\n");
  ExpectDemoResults("out/midi/DEMO");
}

// A results folder that does not exist yet, named from its drive with
// either separator: vort.exe makes it and the missing folders above it.
TEST_F(WindowsPaths, AMissingResultsFolderIsMadeFromItsDrive) {
  const std::string drive = WindowsPath(dir_ / "made");
  const std::string forward = "Z:" + (dir_ / "fwd/midi");
  for (const std::string& folder : {drive + "\\a\\midi", forward}) {
    ProgramResult converted =
        Windows(VORT_PROGRAM, {"convert", "songs\\DEMO.EX", "-o", folder});
    EXPECT_EQ(converted.exitStatus, 0) << folder << converted.Describe();
  }
  ExpectDemoResults("made/a/midi/DEMO");
  ExpectDemoResults("fwd/midi/DEMO");

  ProgramResult library = Windows(VORT_PROGRAM, {"library", "songs\\Normal.EX",
                                                 "-o", drive + "\\libs\\new"});
  EXPECT_EQ(library.exitStatus, 0) << library.Describe();
  EXPECT_EQ(ReadFile(dir_ / "made/libs/new/Normal.$LB"),
            ReadFile(dir_ / "expected/Normal.$LB"));
}

TEST_F(WindowsPaths, NamesOutsideTheAnsiCodePageArriveWhole) {
  // Greek and CJK letters: in no Western ANSI code page.
  const std::string folder =
      "\xCE\xA4\xCF\x81\xCE\xB1\xCE\xB3\xCE\xBF\xCF\x8D"
      "\xE6\x9B\xB2";
  CopyDemo(folder);
  ProgramResult converted =
      Windows(VORT_PROGRAM, {"convert", folder + "\\DEMO.EX"});
  EXPECT_EQ(converted.exitStatus, 0) << converted.Describe();
  ExpectDemoResults(folder + "/DEMO");

  std::filesystem::remove(dir_ / (folder + "/DEMO.MID"));
  // vortan.exe from the capture's folder (where it looks for the
  // libraries), the capture named by its whole path.
  ProgramResult vortan =
      Windows(VORTAN_PROGRAM, {WindowsPath(dir_ / (folder + "/DEMO"))}, folder);
  EXPECT_EQ(vortan.exitStatus, 0) << vortan.Describe();
  ExpectDemoResults(folder + "/DEMO");

  ProgramResult info = Windows(VORT_PROGRAM, {"info", folder + "\\DEMO.EX"});
  EXPECT_EQ(info.exitStatus, 0) << info.Describe();
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')),
            "File:       " + folder + "\\DEMO.EX");
}

TEST_F(WindowsPaths, LibraryInfoAndPatternsTakeWindowsPaths) {
  ProgramResult library = Windows(
      VORT_PROGRAM,
      {"library", WindowsPath(dir_ / "songs/Normal.EX"), "-o", "libs\\new"});
  EXPECT_EQ(library.exitStatus, 0) << library.Describe();
  EXPECT_EQ(ReadFile(dir_ / "libs/new/Normal.$LB"),
            ReadFile(dir_ / "expected/Normal.$LB"));

  ProgramResult patterns =
      Windows(VORT_PROGRAM, {"patterns", "libs\\new\\Normal.$LB"});
  EXPECT_EQ(patterns.exitStatus, 0) << patterns.Describe();
  EXPECT_EQ(patterns.out.substr(0, patterns.out.find('\n')),
            "File:       libs\\new\\Normal.$LB");

  ProgramResult info = Windows(VORT_PROGRAM, {"info", "songs\\DEMO.EX"});
  EXPECT_EQ(info.exitStatus, 0) << info.Describe();
  EXPECT_NE(info.out.find("File:       songs\\DEMO.EX\n"), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("Libraries: Intro found, Normal found"),
            std::string::npos)
      << info.out;
}

// The system opens a name in any case; vort.exe still names the files, and
// the results after them, as the folder spells them.
TEST_F(WindowsPaths, NamesTypedInAnotherCaseAreSpelledAsOnDisk) {
  CopyDemo("lower");
  ProgramResult info = Windows(VORT_PROGRAM, {"info", "lower\\demo.ex"});
  EXPECT_EQ(info.exitStatus, 0) << info.Describe();
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')),
            "File:       lower\\DEMO.EX");

  ProgramResult converted = Windows(VORT_PROGRAM, {"convert", "lower\\demo"});
  EXPECT_EQ(converted.exitStatus, 0) << converted.Describe();
  EXPECT_EQ(converted.out,
            "lower\\DEMO.EX -> lower\\DEMO.MID, lower\\DEMO.SLG: 7 tracks, "
            "20 measures, 0:42\n");
  ExpectDemoResults("lower/DEMO");

  ProgramResult patterns =
      Windows(VORT_PROGRAM, {"patterns", "lower\\normal.$lb"});
  EXPECT_EQ(patterns.exitStatus, 0) << patterns.Describe();
  EXPECT_EQ(patterns.out.substr(0, patterns.out.find('\n')),
            "File:       lower\\Normal.$LB");
}

TEST_F(WindowsPaths, VortExpandsWildcardsItself) {
  CopyDemo("batch");
  for (std::string_view section : kSectionNames)
    std::filesystem::remove(dir_ / ("batch/" + std::string(section) + ".EX"));
  std::filesystem::copy_file(dir_ / "batch/DEMO.EX", dir_ / "batch/AGAIN.EX");

  ProgramResult result = Windows(VORT_PROGRAM, {"convert", "batch\\*.EX"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            "batch\\AGAIN.EX -> batch\\AGAIN.MID, batch\\AGAIN.SLG: 7 tracks, "
            "20 measures, 0:42\n"
            "batch\\DEMO.EX -> batch\\DEMO.MID, batch\\DEMO.SLG: 7 tracks, 20 "
            "measures, 0:42\n");
  ExpectDemoResults("batch/AGAIN");
  ExpectDemoResults("batch/DEMO");
}

// The Windows build has no synthesiser: render and play say so, write
// nothing, and name the page that plays songs beside vort.exe.
TEST_F(WindowsPaths, RenderAndPlayPointToThePageBesideVort) {
  for (const char* command : {"render", "play"}) {
    ProgramResult result = Windows(VORT_PROGRAM, {command, "songs\\DEMO.EX"});
    EXPECT_EQ(result.exitStatus, 1) << command << result.Describe();
    EXPECT_EQ(result.out, "") << command;
    EXPECT_NE(result.err.find(std::string("vort ") + command +
                              ": not in the Windows build"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Open page\\index.html, the converter page "
                              "beside vort.exe, in a browser"),
              std::string::npos)
        << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "songs/DEMO.WAV"));
}

}  // namespace
}  // namespace vortan::test
