// vort convert and vort library against vortan and patbank: the same
// results, found where a shell user expects them, and a line per file.

#include "tests/cli/vort_fixture.h"
#include "tests/cli/vort_songs.h"
#include "tests/support/capture_builder.h"
#include "tests/support/sample_song.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

const char kSampleSummary[] = ": 7 tracks, 7 measures, 0:13\n";

class VortConvertTest : public VortTest {
 protected:
  // The sample song and its three libraries in folder.
  void PutSample(const std::string& folder, const std::string& name) {
    Put(folder + name + ".EX", SampleSongCapture());
    PutSampleLibraries(folder);
  }
  void PutSampleLibraries(const std::string& folder) {
    for (const auto& [library, bytes] : SampleLibraries())
      Put(folder + library, bytes);
  }
  // vortan's results, run in a folder of their own holding the capture and
  // its libraries.
  void ConvertWithVortan(const std::string& capture) {
    Put("ref/SONG.EX", capture);
    PutSampleLibraries("ref/");
    ProgramResult result = Vortan({"SONG"}, "ref");
    ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  }
  void ExpectSameResults(const std::string& base) {
    EXPECT_EQ(Read(base + ".MID"), Read("ref/SONG.MID")) << base;
    EXPECT_EQ(Read(base + ".SLG"), Read("ref/SONG.SLG")) << base;
  }
};

TEST_F(VortConvertTest, GivesVortansResultsFromAnotherFolder) {
  ConvertWithVortan(SampleSongCapture());
  PutSample("songs/", "SONG");

  ProgramResult result = Vort({"convert", "songs/SONG.EX"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out, std::string("songs/SONG.EX -> songs/SONG.MID, "
                                    "songs/SONG.SLG") +
                            kSampleSummary);
  // Vari plays in measure 6; the other missing libraries are never used.
  EXPECT_EQ(result.err,
            "songs/SONG.EX: warning: Vari.$LB not found in songs/: the "
            "accompaniment of measure(s) 6 is silent\n"
            "songs/SONG.EX: build the libraries from all-pattern captures "
            "with: vort library Vari.EX\n");
  ExpectSameResults("songs/SONG");
  EXPECT_EQ(FilesIn("songs"), (Names{"Ending.$LB", "Fill1.$LB", "Normal.$LB",
                                     "SONG.EX", "SONG.MID", "SONG.SLG"}));
}

TEST_F(VortConvertTest, TakesLibrariesAndResultsFolders) {
  ConvertWithVortan(SampleSongCapture());
  Put("in/SONG.ex", SampleSongCapture());
  PutSampleLibraries("libs/");

  ProgramResult result =
      Vort({"convert", "in/SONG", "-l", "libs", "-o", "out/midi"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            std::string("in/SONG.ex -> out/midi/SONG.MID, out/midi/SONG.SLG") +
                kSampleSummary);
  ExpectSameResults("out/midi/SONG");
  EXPECT_EQ(FilesIn("in"), Names{"SONG.ex"});
}

TEST_F(VortConvertTest, TriesEveryFileAndSaysWhyOneFailed) {
  ConvertWithVortan(SampleSongCapture());
  PutSample("", "a");
  Put("b.ex", SampleSongCapture());
  std::string cut = SampleSongCapture();
  Put("cut.EX", cut.substr(0, cut.size() - 600));
  Put("pats.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));

  ProgramResult result =
      Vort({"convert", "a", "cut.EX", "gone", "pats", "b.ex"});

  EXPECT_EQ(result.exitStatus, 1) << result.Describe();
  EXPECT_EQ(result.out, std::string("a.EX -> a.MID, a.SLG") + kSampleSummary +
                            "b.ex -> b.MID, b.SLG" + kSampleSummary);
  EXPECT_EQ(result.err,
            "a.EX: warning: Vari.$LB not found in ./: the accompaniment of "
            "measure(s) 6 is silent\n"
            "a.EX: build the libraries from all-pattern captures with: vort "
            "library Vari.EX\n"
            "cut.EX: Error 100: unexpected end of file reading cut.EX\n"
            "gone: no song capture gone.EX\n"
            "pats.EX: not a song capture (an all-pattern capture becomes a "
            "library with: vort library pats)\n"
            "b.ex: warning: Vari.$LB not found in ./: the accompaniment of "
            "measure(s) 6 is silent\n"
            "b.ex: build the libraries from all-pattern captures with: vort "
            "library Vari.EX\n");
  ExpectSameResults("a");
  ExpectSameResults("b");
}

TEST_F(VortConvertTest, QuietSaysNothingAndVerboseShowsTheProgress) {
  PutSample("", "SONG");
  Put("ref/SONG.EX", SampleSongCapture());
  PutSampleLibraries("ref/");
  ProgramResult vortan = Vortan({"SONG"}, "ref");

  ProgramResult quiet = Vort({"convert", "-q", "SONG"});
  EXPECT_EQ(quiet.exitStatus, 0) << quiet.Describe();
  EXPECT_EQ(quiet.out + quiet.err, "");

  ProgramResult verbose = Vort({"convert", "--verbose", "SONG"});
  EXPECT_EQ(verbose.exitStatus, 0) << verbose.Describe();
  EXPECT_EQ(verbose.out,
            vortan.out + "SONG.EX -> SONG.MID, SONG.SLG" + kSampleSummary);
}

TEST_F(VortConvertTest, LibrariesAreLookedForBesideTheCaptureThenHere) {
  Put("songs/CHART.EX", ChartSongCapture());
  for (const auto& [library, bytes] : ChartLibraries()) Put(library, bytes);

  // The capture's folder holds no library: the current folder's are used.
  ProgramResult result = Vort({"convert", "songs/CHART"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            "songs/CHART.EX -> songs/CHART.MID, songs/CHART.SLG: 6 tracks, "
            "8 measures, 0:15\n");
  EXPECT_EQ(result.err,
            "songs/CHART.EX: warning: Fill2.$LB not found in ./: the "
            "accompaniment of measure(s) 7 is silent\n"
            "songs/CHART.EX: build the libraries from all-pattern captures "
            "with: vort library Fill2.EX\n");
}

TEST_F(VortConvertTest, LibraryBuildsWhatPatbankBuilds) {
  for (const char* section : {"Normal", "Fill1"}) {
    std::string capture = PatternCapture(PatternDump(SamplePatterns(section)));
    Put(std::string("ref/") + section + ".EX", capture);
    Put(std::string("caps/") + section + ".EX", capture);
    ASSERT_EQ(Patbank({section}, "ref").exitStatus, 0);
  }
  Put("caps/mine.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  Put("caps/song.EX", SampleSongCapture());

  ProgramResult result = Vort({"library", "caps/Normal.EX", "caps/song",
                               "caps/Fill1", "caps/mine", "-o", "libs"});

  EXPECT_EQ(result.exitStatus, 1) << result.Describe();
  EXPECT_EQ(result.out,
            "caps/Normal.EX -> libs/Normal.$LB: 2 patterns\n"
            "caps/Fill1.EX -> libs/Fill1.$LB: 1 patterns\n"
            "caps/mine.EX -> libs/mine.$LB: 2 patterns\n");
  EXPECT_EQ(result.err,
            "caps/song.EX: not an all-pattern capture (a song capture is "
            "converted with: vort convert caps/song.EX)\n"
            "libs/mine.$LB: warning: the converters read only libraries "
            "named after a section: Intro, Normal, Vari, Fill1, Fill2, "
            "Ending, User ($LB)\n");
  EXPECT_EQ(Read("libs/Normal.$LB"), Read("ref/Normal.$LB"));
  EXPECT_EQ(Read("libs/Fill1.$LB"), Read("ref/Fill1.$LB"));
  EXPECT_EQ(FilesIn("libs"), (Names{"Fill1.$LB", "Normal.$LB", "mine.$LB"}));
}

}  // namespace
}  // namespace vortan::test
