// vort convert -j: files converted side by side print, write and return
// what one after another would, and an interrupt still leaves only whole
// pairs of results.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tests/cli/vort_fixture.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/sample_song.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

class VortJobsTest : public VortTest {
 protected:
  // Songs that convert, one cut short, a pattern capture and a missing
  // name, in folder.
  Names PutMixedFiles(const std::string& folder) {
    for (const auto& [library, bytes] : SampleLibraries())
      Put(folder + library, bytes);
    Names files;
    for (char name = 'a'; name <= 'h'; ++name) {
      files.push_back(std::string(1, name));
      Put(folder + files.back() + ".EX", SampleSongCapture());
    }
    std::string cut = SampleSongCapture();
    Put(folder + "cut.EX", cut.substr(0, cut.size() - 600));
    Put(folder + "pats.EX",
        PatternCapture(PatternDump(SamplePatterns("Normal"))));
    files.insert(files.begin() + 2, "cut");
    files.insert(files.begin() + 5, "gone");
    files.insert(files.begin() + 6, "pats.EX");
    return files;
  }
};

TEST_F(VortJobsTest, SideBySideGivesWhatOneAfterAnotherGives) {
  struct Case {
    const char* flag;  // null: none
    const char* alone;
    const char* sideBySide;
  } cases[] = {{nullptr, "one/", "many/"},
               {"--quiet", "one-quiet/", "many-quiet/"},
               {"--verbose", "one-verbose/", "many-verbose/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alone);
    Names files = PutMixedFiles(c.alone);
    PutMixedFiles(c.sideBySide);
    auto convert = [&](const char* folder, const char* jobs) {
      Names args = {"convert", "-j", jobs};
      if (c.flag != nullptr) args.emplace_back(c.flag);
      args.insert(args.end(), files.begin(), files.end());
      return Vort(args, folder);
    };

    ProgramResult alone = convert(c.alone, "1");
    ProgramResult sideBySide = convert(c.sideBySide, "4");

    EXPECT_EQ(alone.exitStatus, 1) << alone.Describe();
    EXPECT_EQ(sideBySide.exitStatus, alone.exitStatus);
    EXPECT_EQ(sideBySide.out, alone.out);
    EXPECT_EQ(sideBySide.err, alone.err);
    Names results = FilesIn(c.sideBySide);
    EXPECT_EQ(results, FilesIn(c.alone));
    for (const std::string& name : results)
      EXPECT_EQ(Read(c.sideBySide + name), Read(c.alone + name)) << name;
  }
}

// The songs of a batch share what was found of their libraries: each song
// still gets the libraries of its own folder, in any case of their names
// (the lowest of two cases), as when it is converted on its own.
TEST_F(VortJobsTest, EachSongFindsItsLibrariesAsWhenConvertedAlone) {
  const Names files = {"y/b", "x/a", "y/d", "x/c.EX"};
  for (const char* top : {"alone/", "batch/"}) {
    for (const auto& [library, bytes] : SampleLibraries())
      Put(std::string(top) + "y/" + library, bytes);
    Put(std::string(top) + "x/NORMAL.$LB",
        PatternLibraryBytes(SamplePatterns("Normal")));
    Put(std::string(top) + "x/normal.$lb",
        PatternLibraryBytes(SamplePatterns("Fill1")));
    Put(std::string(top) + "x/fill1.$lb",
        PatternLibraryBytes(SamplePatterns("Fill1")));
    Put(std::string(top) + "x/Ending.$LB",
        PatternLibraryBytes(SamplePatterns("Ending")));
    for (const char* capture : {"x/a.EX", "y/b.EX", "x/c.EX", "y/d.EX"})
      Put(std::string(top) + capture, SampleSongCapture());
  }
  ProgramResult alone;
  alone.exitStatus = 0;
  for (const std::string& file : files) {
    ProgramResult one = Vort({"convert", file}, "alone");
    alone.out += one.out;
    alone.err += one.err;
    alone.exitStatus = std::max(alone.exitStatus, one.exitStatus);
  }
  Names args = {"convert", "-j", "4"};
  args.insert(args.end(), files.begin(), files.end());

  ProgramResult batch = Vort(args, "batch");

  EXPECT_EQ(batch.exitStatus, alone.exitStatus) << batch.Describe();
  EXPECT_EQ(batch.out, alone.out);
  EXPECT_EQ(batch.err, alone.err);
  for (const char* folder : {"x/", "y/"}) {
    Names results = FilesIn(std::string("batch/") + folder);
    EXPECT_EQ(results, FilesIn(std::string("alone/") + folder));
    for (const std::string& name : results)
      EXPECT_EQ(Read(std::string("batch/") + folder + name),
                Read(std::string("alone/") + folder + name))
          << folder << name;
  }
  // x's libraries, found in other cases, are y's. Windows opens
  // NORMAL.$LB or normal.$lb as it chooses, since its folders never hold
  // both, so this holds only where names differ by case.
  if (std::getenv("VORTAN_WINDOWS_PROGRAMS") != nullptr) return;
  EXPECT_EQ(Read("batch/x/a.MID"), Read("batch/y/b.MID"));
  EXPECT_EQ(Read("batch/x/c.SLG"), Read("batch/y/d.SLG"));
}

// A song of many short recorded tracks: its progress fills more than a
// page.
std::string LongSong() {
  SongCapture song;
  for (int track = 0; track < 150; ++track)
    song.image += HexBytes("F0 00 C1 3C 64 A0 30 C1 3E 50 F2");
  return song.Bytes();
}

std::string SongName(int i) {
  std::string name = "s";
  name += std::to_string(i);
  return name;
}

// The batch is interrupted while its progress output is held: no file is
// started after that, the program ends by the signal, and every song has
// both its results or neither, and no temporary is left.
TEST_F(VortJobsTest, AnInterruptStopsTheBatchWithWholeResults) {
  // Enough songs that the jobs, which go on while the output is held, have
  // not done them all by the time the signal lands, even on a busy machine.
  constexpr int kSongs = 600;
  Names args = {"convert", "-v", "-j", "4"};
  for (int i = 0; i < kSongs; ++i) {
    args.push_back(SongName(i));
    Put(args.back() + ".EX", LongSong());
  }
  RunOptions options;
  options.workingDirectory = dir_.path();
  options.signalWhenOutputFull = SIGINT;

  ProgramResult run = RunProgram(VORT_PROGRAM, args, options);

  EXPECT_EQ(run.signal, SIGINT) << run.Describe();
  int converted = 0;
  for (int i = 0; i < kSongs; ++i) {
    std::string base = SongName(i);
    EXPECT_EQ(Exists(base + ".MID"), Exists(base + ".SLG")) << base;
    converted += Exists(base + ".MID") ? 1 : 0;
  }
  EXPECT_LT(converted, kSongs);
  EXPECT_EQ(FilesIn("").size(), static_cast<size_t>(kSongs + 2 * converted));
}

}  // namespace
}  // namespace vortan::test
