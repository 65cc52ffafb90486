// vort convert and vort library against vortan and patbank: the same
// results, found where a shell user expects them, and a line per file.

#include <algorithm>

#include "tests/cli/vort_fixture.h"
#include "tests/cli/vort_songs.h"
#include "tests/support/capture_builder.h"
#include "tests/support/sample_song.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

// The end of the result line for the sample song. It starts with the colon and ends with the
// newline, so tests append it straight after the last file name.
const char kSampleSummary[] = ": 7 tracks, 7 measures, 0:13\n";

// The folder ref holds what vortan makes of a capture, and the tests run vort elsewhere and
// compare the files byte for byte. ConvertWithVortan has to come before ExpectSameResults, which
// reads what it left there.
class VortConvertTest : public VortTest {
 protected:
  // The sample song and its three libraries in folder.
  void PutSample(const std::string& folder, const std::string& name) {
    // The folder is a plain prefix: it needs its closing slash, and an empty string means the
    // folder vort runs in.
    Put(folder + name + ".EX", SampleSongCapture());
    PutSampleLibraries(folder);
  }
  void PutSampleLibraries(const std::string& folder) {
    // The set has no Vari library, though the sample song plays one in measure 6. That gap is what
    // the warnings in these tests are about.
    for (const auto& [library, bytes] : SampleLibraries())
      Put(folder + library, bytes);
  }
  // vortan's results, run in a folder of their own holding the capture and
  // its libraries.
  void ConvertWithVortan(const std::string& capture) {
    Put("ref/SONG.EX", capture);
    PutSampleLibraries("ref/");
    ProgramResult result = Vortan({"SONG"}, "ref");
    // A failed ASSERT leaves this helper, not the test that called it, so the test goes on and its
    // later comparisons may fail as well.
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
  // The line names the files as seen from where vort was started, with the folder in front, and
  // the results land beside the capture.
  EXPECT_EQ(result.out, std::string("songs/SONG.EX -> songs/SONG.MID, "
                                    "songs/SONG.SLG") +
                            kSampleSummary);
  // Vari plays in measure 6; the other missing libraries are never used.
  EXPECT_EQ(result.err,
            "songs/SONG.EX: warning: the song plays a section whose library is "
            "not in "
            "songs/: Vari.$LB (measure 6). Their accompaniment is "
            "silent, and the measure count (7) depends on them: a "
            "pattern that cannot be read has no length\n"
            "songs/SONG.EX: to fix it, build the library from the all-pattern "
            "capture with: vort library Vari.EX (or give its folder with "
            "-l DIR)\n");
  ExpectSameResults("songs/SONG");
  // The full listing also proves that no temporary file is left behind.
  EXPECT_EQ(FilesIn("songs"), (Names{"Ending.$LB", "Fill1.$LB", "Normal.$LB",
                                     "SONG.EX", "SONG.MID", "SONG.SLG"}));
}

TEST_F(VortConvertTest, TakesLibrariesAndResultsFolders) {
  ConvertWithVortan(SampleSongCapture());
  // The extension is in lower case here and the command line gives none: vort has to find the file
  // and report the name it found.
  Put("in/SONG.ex", SampleSongCapture());
  PutSampleLibraries("libs/");

  // No library lies beside the capture and the output folder doesn't exist yet, so both options
  // must take effect for the results to match.
  ProgramResult result =
      Vort({"convert", "in/SONG", "-l", "libs", "-o", "out/midi"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            std::string("in/SONG.ex -> out/midi/SONG.MID, out/midi/SONG.SLG") +
                kSampleSummary);
  ExpectSameResults("out/midi/SONG");
  // With -o nothing may be written beside the capture.
  EXPECT_EQ(FilesIn("in"), Names{"SONG.ex"});
}

TEST_F(VortConvertTest, TriesEveryFileAndSaysWhyOneFailed) {
  ConvertWithVortan(SampleSongCapture());
  PutSample("", "a");
  Put("b.ex", SampleSongCapture());
  std::string cut = SampleSongCapture();
  // 600 bytes are the closing byte, one whole block of 525 and 74 bytes of the block before, so
  // the data stops in the middle of a block.
  Put("cut.EX", cut.substr(0, cut.size() - 600));
  Put("pats.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));

  // The bad files stand between two good ones, which shows that a failure doesn't stop the run.
  ProgramResult result =
      Vort({"convert", "a", "cut.EX", "gone", "pats", "b.ex"});

  // One failed file is enough for status 1, even though two others were converted.
  EXPECT_EQ(result.exitStatus, 1) << result.Describe();
  EXPECT_EQ(result.out, std::string("a.EX -> a.MID, a.SLG") + kSampleSummary +
                            "b.ex -> b.MID, b.SLG" + kSampleSummary);
  // Messages come in the order of the arguments. Each failure has its own reason: a cut capture, a
  // missing one, and one of the wrong kind with the command that fits it.
  EXPECT_EQ(result.err,
            "a.EX: warning: the song plays a section whose library is not in "
            "./: Vari.$LB (measure 6). Their accompaniment is "
            "silent, and the measure count (7) depends on them: a "
            "pattern that cannot be read has no length\n"
            "a.EX: to fix it, build the library from the all-pattern "
            "capture with: vort library Vari.EX (or give its folder with "
            "-l DIR)\n"
            "cut.EX: Error 100: unexpected end of file reading cut.EX\n"
            "gone: no song capture gone.EX\n"
            "pats.EX: not a song capture (an all-pattern capture becomes a "
            "library with: vort library pats)\n"
            "b.ex: warning: the song plays a section whose library is not in "
            "./: Vari.$LB (measure 6). Their accompaniment is "
            "silent, and the measure count (7) depends on them: a "
            "pattern that cannot be read has no length\n"
            "b.ex: to fix it, build the library from the all-pattern "
            "capture with: vort library Vari.EX (or give its folder with "
            "-l DIR)\n");
  ExpectSameResults("a");
  ExpectSameResults("b");
}

TEST_F(VortConvertTest, QuietSaysOnlyAnIncompleteResultVerboseTheProgress) {
  PutSample("", "SONG");
  Put("ref/SONG.EX", SampleSongCapture());
  PutSampleLibraries("ref/");
  // vortan runs on the same song under the same name, so its output can serve below as the
  // expected progress text.
  ProgramResult vortan = Vortan({"SONG"}, "ref");

  // Its Vari measure is silent: the line reports an incomplete result.
  ProgramResult quiet = Vort({"convert", "-q", "SONG"});
  EXPECT_EQ(quiet.exitStatus, 0) << quiet.Describe();
  EXPECT_EQ(quiet.out,
            std::string("SONG.EX -> SONG.MID, SONG.SLG") + kSampleSummary);
  // Quiet drops the warning about the missing library too; the result line on standard output is
  // what remains.
  EXPECT_EQ(quiet.err, "");

  ProgramResult verbose = Vort({"convert", "--verbose", "SONG"});
  EXPECT_EQ(verbose.exitStatus, 0) << verbose.Describe();
  // Verbose prints vortan's own progress first and then the usual result line.
  EXPECT_EQ(verbose.out,
            vortan.out + "SONG.EX -> SONG.MID, SONG.SLG" + kSampleSummary);
}

TEST_F(VortConvertTest, LibrariesAreLookedForBesideTheCaptureThenHere) {
  Put("songs/CHART.EX", ChartSongCapture());
  // These go in the folder vort is started from, not in songs/.
  for (const auto& [library, bytes] : ChartLibraries()) Put(library, bytes);

  // The capture's folder holds no library: the current folder's are used.
  ProgramResult result = Vort({"convert", "songs/CHART"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            "songs/CHART.EX -> songs/CHART.MID, songs/CHART.SLG: 6 tracks, "
            "8 measures, 0:15\n");
  // The folder in the warning is the one the libraries were taken from, here ./ and not songs/.
  // Fill2 is missing there as well.
  EXPECT_EQ(result.err,
            "songs/CHART.EX: warning: the song plays a section whose library "
            "is not in "
            "./: Fill2.$LB (measure 7). Their accompaniment is "
            "silent, and the measure count (8) depends on them: a "
            "pattern that cannot be read has no length\n"
            "songs/CHART.EX: to fix it, build the library from the all-pattern "
            "capture with: vort library Fill2.EX (or give its folder with "
            "-l DIR)\n");
}

TEST_F(VortConvertTest, LibraryBuildsWhatPatbankBuilds) {
  for (const char* section : {"Normal", "Fill1"}) {
    std::string capture = PatternCapture(PatternDump(SamplePatterns(section)));
    Put(std::string("ref/") + section + ".EX", capture);
    Put(std::string("caps/") + section + ".EX", capture);
    // patbank takes the bare section name and works inside ref, so its libraries end up apart from
    // those vort builds.
    ASSERT_EQ(Patbank({section}, "ref").exitStatus, 0);
  }
  // Normal's patterns under a name that is no section: the library is built, but with a warning,
  // since the converters look libraries up by section name.
  Put("caps/mine.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  Put("caps/song.EX", SampleSongCapture());

  ProgramResult result = Vort({"library", "caps/Normal.EX", "caps/song",
                               "caps/Fill1", "caps/mine", "-o", "libs"});

  // The song capture among the inputs makes the status 1, while the warning about mine doesn't
  // count as a failure.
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
  // Same bytes as patbank's, so either program can build a library for the other's songs.
  EXPECT_EQ(Read("libs/Normal.$LB"), Read("ref/Normal.$LB"));
  EXPECT_EQ(Read("libs/Fill1.$LB"), Read("ref/Fill1.$LB"));
  EXPECT_EQ(FilesIn("libs"), (Names{"Fill1.$LB", "Normal.$LB", "mine.$LB"}));
}

TEST_F(VortConvertTest, AFolderOptionThatNamesNoFolderIsAUsageError) {
  PutSample("", "SONG");
  // Gives the library case a good input, so the folder option is the one thing wrong with it.
  Put("Normal.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  // Taken before the first run and compared after each case: a refused option must not create a
  // folder or a result.
  const Names before = FilesIn(".");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"convert", "SONG", "-l", "nowhere"}, "--libraries: no folder nowhere"},
      {{"convert", "SONG", "-l", "SONG.EX"},
       "--libraries: SONG.EX is a file, not a folder"},
      {{"convert", "SONG", "-o", "SONG.EX"},
       "--output: SONG.EX is a file, not a folder"},
      {{"library", "Normal", "-o", "SONG.EX"},
       "--output: SONG.EX is a file, not a folder"},
      {{"info", "SONG", "-l", "nowhere"}, "--libraries: no folder nowhere"},
      {{"sheet", "SONG", "-l", "SONG.EX"},
       "--libraries: SONG.EX is a file, not a folder"},
      {{"sheet", "SONG", "-o", "SONG.EX"},
       "--output: SONG.EX is a file, not a folder"},
  };
  for (const auto& c : cases) {
    ProgramResult result = Vort(c.args);
    EXPECT_EQ(result.exitStatus, 2) << result.Describe();
    // The first line alone is compared; if there is no newline, find gives npos and the whole text
    // is taken.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
    EXPECT_EQ(FilesIn("."), before) << c.err;
  }
}

TEST_F(VortConvertTest, StrictFailsASongThatPlaysAMissingLibrary) {
  PutSample("", "a");
  // Stands for the result of an earlier run, which a refused conversion must leave alone.
  Put("a.MID", "earlier result");
  // b's folder holds a Vari library too: nothing it plays is missing.
  PutSample("full/", "b");
  // The patterns are borrowed from Normal. What counts is that measure 6 finds a library under the
  // name Vari, so this song has nothing missing.
  Put("full/Vari.$LB", PatternLibraryBytes(SamplePatterns("Normal")));

  ProgramResult result = Vort({"convert", "--strict", "a", "full/b"});

  EXPECT_EQ(result.exitStatus, 1) << result.Describe();
  // The second song is still converted, although the first one has already made the status 1.
  EXPECT_EQ(result.out,
            "full/b.EX -> full/b.MID, full/b.SLG: 7 tracks, 7 measures, "
            "0:13\n");
  EXPECT_EQ(result.err,
            "a.EX: not converted (--strict): the song plays a section whose "
            "library is not in ./: Vari.$LB (measure 6). Their accompaniment "
            "would be silent, and the measure count (7) depends on them: a "
            "pattern that cannot be read has no length\n"
            "a.EX: to fix it, build the library from the all-pattern capture "
            "with: vort library Vari.EX (or give its folder with -l DIR)\n");
  // Checks both results of the refused song: the old MIDI file is untouched and no new text file
  // stands beside it.
  EXPECT_EQ(Read("a.MID"), "earlier result");
  EXPECT_FALSE(Exists("a.SLG"));
}

TEST_F(VortConvertTest, MissingLibrariesAreOneMessageThatFoldsTheChordDrop) {
  // The demo without its libraries: its patterns have no length, so the
  // song is a measure short and its last chord change falls past the end.
  ASSERT_EQ(RunNative(MAKE_DEMO_PROGRAM, {dir_.path()}, {}).exitStatus, 0);

  ProgramResult result = Vort({"convert", "DEMO"});

  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out,
            "DEMO.EX -> DEMO.MID, DEMO.SLG: 7 tracks, 19 measures, 0:42\n");
  // Runs of measures are folded into ranges: 1, 2-10, 11, 12-15, 16, 17-18 and 19 together cover
  // all 19 measures. The dropped chord change is told in the same message instead of in one of its
  // own.
  EXPECT_EQ(
      result.err,
      "DEMO.EX: warning: the song plays sections whose libraries are not in "
      "./: Intro.$LB (measure 1), Normal.$LB (measures 2-10, 17-18), "
      "Vari.$LB (measures 12-15), Fill1.$LB (measure 11), Fill2.$LB (measure "
      "16), Ending.$LB (measure 19). Their accompaniment is silent, and the "
      "measure count (19) depends on them: a pattern that cannot be read has "
      "no length, so chord changes after the last measure are dropped\n"
      "DEMO.EX: to fix it, build the libraries from the all-pattern captures "
      "with: vort library Intro.EX Normal.EX Vari.EX Fill1.EX Fill2.EX "
      "Ending.EX (or give their folder with -l DIR)\n");
}

// The lead sheet of a song without its libraries is said as its
// conversion is.
TEST_F(VortConvertTest, SheetSaysMissingLibrariesAsConvertDoes) {
  ASSERT_EQ(RunNative(MAKE_DEMO_PROGRAM, {dir_.path()}, {}).exitStatus, 0);

  ProgramResult sheet = Vort({"sheet", "DEMO"});
  ProgramResult convert = Vort({"convert", "DEMO"});

  EXPECT_EQ(sheet.exitStatus, 0) << sheet.Describe();
  // Makes sure there is a warning at all, since two empty outputs would also pass the comparison
  // below.
  EXPECT_NE(sheet.err.find("DEMO.EX: warning: the song plays sections whose "
                           "libraries are not in"),
            std::string::npos)
      << sheet.Describe();
  EXPECT_EQ(sheet.err, convert.err);
}

// Two inputs whose results would land in one place are refused before
// anything is written, for songs and for libraries.
TEST_F(VortConvertTest,
       TwoInputsForOneResultAreRefusedBeforeAnythingIsWritten) {
  PutSample("a/", "SONG");
  PutSample("b/", "SONG");
  Put("x/Normal.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  Put("y/Normal.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  struct Case {
    std::vector<std::string> args;
    // The two inputs in conflict as typed, and the result path they share.
    std::string first, second, result;
  } cases[] = {
      {{"convert", "a/SONG.EX", "b/SONG", "-o", "out"},
       "a/SONG.EX",
       "b/SONG",
       "out/SONG.MID"},
      {{"convert", "a/SONG", "b/SONG.EX", "a/./SONG.ex"},
       "a/SONG",
       "a/./SONG.ex",
       "a/./SONG.MID"},
      {{"library", "x/Normal.EX", "y/Normal", "-o", "out"},
       "x/Normal.EX",
       "y/Normal",
       "out/Normal.$LB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    ProgramResult result = Vort(c.args);
    EXPECT_EQ(result.exitStatus, 2) << result.Describe();
    EXPECT_EQ(result.out, "");
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with that text.
    EXPECT_EQ(result.err.rfind(c.first + " and " + c.second +
                                   " would both write " + c.result + ":",
                               0),
              0u)
        << result.err;
    EXPECT_FALSE(Exists("out"));
    // The two folders started out alike, so a file added to just one of them shows here; the next
    // line rules out that both gained the same results.
    EXPECT_EQ(FilesIn("a"), FilesIn("b"));
    EXPECT_FALSE(Exists("a/SONG.MID"));
  }
}

// -o makes the one folder it names, and takes it away again when nothing
// landed in it.
TEST_F(VortConvertTest, MakesOnlyTheNamedFolderAndRemovesAnUnusedOne) {
  PutSample("", "SONG");
  const Names before = FilesIn("");

  // The path comes down to d: a/b/../.. leads back to the start and c/.. does so again. None of a,
  // b and c may be created on the way.
  ProgramResult result = Vort({"convert", "SONG", "-o", "a/b/../../c/../d"});
  EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out.rfind("SONG.EX -> d/SONG.MID, d/SONG.SLG", 0), 0u)
      << result.out;
  // The old listing plus d is the whole change allowed. It is sorted again because FilesIn gives
  // its names in order.
  Names expected = before;
  expected.push_back("d");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(""), expected);
  EXPECT_EQ(FilesIn("d"), (Names{"SONG.MID", "SONG.SLG"}));

  // 200 bytes reach past the headers, which end at 62, and stop inside the first block, so the
  // capture is recognised and then fails while it is being decoded.
  Put("cut.EX", SampleSongCapture().substr(0, 200));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "gone", "cut", "-o", "new/deep"},
        std::vector<std::string>{"library", "gone", "-o", "new/deep"}}) {
    SCOPED_TRACE(args[0]);
    ProgramResult failed = Vort(args);
    EXPECT_EQ(failed.exitStatus, 1) << failed.Describe();
    // Checking the outer folder is enough: if new is gone, so is deep inside it.
    EXPECT_FALSE(Exists("new")) << failed.Describe();
  }
}

// A control character in a name (here the start of a terminal escape
// sequence) reaches standard error escaped, from vort and from vortan.
// (Windows names hold no control characters.)
TEST_F(VortConvertTest, NamesOnStandardErrorHaveTheirControlsEscaped) {
  // A raw string, so the backslashes are real characters: this is the escaped text expected on
  // standard error. The argument below holds the actual control bytes.
  const std::string name = R"(a\x1B]0;b\x07\x0A)";
  ProgramResult vort = Vort({"convert", "a\x1b]0;b\x07\n"});
  EXPECT_EQ(vort.err, name + ": no song capture " + name + ".EX\n");

  // This name must exist as a file, because the message wanted from vortan is about a capture that
  // breaks off, not one that is missing.
  Put("x\x1b[2J.EX", SampleSongCapture().substr(0, 200));
  ProgramResult vortan = Vortan({"x\x1b[2J"});
  // vortan ends with the error number itself, 100 for a failed read, where vort would give 1.
  EXPECT_EQ(vortan.exitStatus, 100) << vortan.Describe();
  // The raw escape byte must be absent from the whole output; the check after it makes sure the
  // name is still shown, with its hex digits in upper case.
  EXPECT_EQ(vortan.err.find('\x1b'), std::string::npos) << vortan.err;
  EXPECT_NE(vortan.err.find(R"(x\x1B[2J.EX)"), std::string::npos) << vortan.err;
}

}  // namespace
}  // namespace vortan::test
