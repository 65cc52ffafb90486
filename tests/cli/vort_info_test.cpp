// vort info and vort patterns: the chart and the listings as text and as
// JSON, checked against the schema in docs/.

#include <nlohmann/json.hpp>

#include "tests/cli/vort_fixture.h"
#include "tests/cli/vort_songs.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/sample_song.h"

namespace vortan::test {
namespace {

using nlohmann::json;

// Lays out captures and libraries in the test's folder, runs vort on them and compares its output.
// Output is for runs that must succeed; tests of failures call Vort themselves.
class VortInfoTest : public VortTest {
 protected:
  // folder is put straight before each name, so it must be empty or end in a slash. ChartLibraries
  // holds only Intro and Normal, which is why the chart reports the other five as missing.
  void PutChartSong(const std::string& folder) {
    Put(folder + "CHART.EX", ChartSongCapture());
    for (const auto& [library, bytes] : ChartLibraries())
      Put(folder + library, bytes);
  }
  // Runs vort and checks that it succeeded quietly.
  std::string Output(const std::vector<std::string>& args) {
    ProgramResult result = Vort(args);
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();
    // Anything on stderr fails the test even when the status is 0. The expectations do not stop
    // the run, so the text returned may be that of a failed vort.
    EXPECT_EQ(result.err, "") << result.Describe();
    return result.out;
  }
  // Every document valid against the schema.
  void ExpectValid(const std::vector<std::string>& documents) {
    // Python takes the checker's path first, then the schema, then the documents, so one run
    // covers them all and its exit status is the verdict.
    std::vector<std::string> args = {SCHEMA_CHECK, INFO_SCHEMA};
    for (size_t i = 0; i < documents.size(); ++i) {
      std::string name = "doc" + std::to_string(i) + ".json";
      Put(name, documents[i]);
      args.push_back(dir_ / name);
    }
    ProgramResult result = RunProgram(PYTHON_PROGRAM, args, dir_.path());
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();
  }
};

const char kChartText[] =
    R"(File:       songs/CHART.EX
Kind:       song capture
Song name:  "CH\xC4RT\x01 \\"
Tempo:      120 bpm
Time:       4/4
Result:     6 tracks, 8 measures, 0:15
Recorded tracks:
  Track  Channel  Program  Notes  Events
      2        1        0      2       6
Backing track: starts with Intro pattern 0
Libraries: Intro found, Normal found, Vari missing, Fill1 missing, Fill2 missing, Ending missing, User missing
  Fill2.$LB is missing: the accompaniment of measure(s) 7 is silent
Chord chart (play order, repeats unrolled; beat:chord):
  Measure  Section  Pattern  Name      Time   Chords
        1  Intro          0  INTRO-0   4/4    1:CM 3:Am7/G  tempo 1:120
        2  |                           4/4    4.5:Fm  tempo 1:125 2:130
        3  Normal         0  NORMAL-0  4/4    1:Fm
        4  |                           4/4    1:Fm 2:G7 4.5:Fm
        5  |                           4/4    1:Fm
        6  |                           4/4    1:Fm 2:G7
        7  Fill2          0  (absent)  4/4    1:G7
        8  Normal         0  NORMAL-0  4/4    1:G7
)";

// Measure 1 names Intro; the pass goes on into Normal at measure 3, whose
// anticipated Fm also sounds on the last eighth of measure 2 (and of
// measure 4, when the repeat plays measure 3 again). Measures 4 and 6 begin
// a pass without a chord and take Fm; Fill2's library is missing, so
// measure 7 is 4/4 with no name and leads back to Normal.
const char kChartJson[] = R"({
  "file": "songs/CHART.EX", "kind": "song", "name": "CH\u00c4RT\u0001 \\",
  "tempo": 120, "timeSignature": [4, 4], "midiTracks": 6,
  "midi": {"form": "exact", "gmReset": false}, "measureCount": 8,
  "seconds": 14.941538461538462,
  "tracks": [{"track": 2, "channel": 1, "program": 0, "notes": 2, "events": 6}],
  "backing": {
    "startSection": "Intro", "startPattern": 0,
    "libraries": {"Intro": true, "Normal": true, "Vari": false, "Fill1": false,
                  "Fill2": false, "Ending": false, "User": false},
    "missingLibraries": [{"section": "Fill2", "measures": [7]}],
    "measures": [
      {"measure": 1, "section": "Intro", "pattern": 0, "patternName": "INTRO-0 ",
       "bar": 0, "playing": {"section": "Intro", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 0, "type": 1, "bass": null, "name": "CM",
                   "anticipated": false},
                  {"slot": 5, "root": 9, "type": 8, "bass": 7, "name": "Am7/G",
                   "anticipated": false}],
       "tempos": [{"slot": 1, "bpm": 120}]},
      {"measure": 2, "section": null, "pattern": null, "patternName": null,
       "bar": 1, "playing": {"section": "Intro", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 8, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": false}],
       "tempos": [{"slot": 1, "bpm": 125}, {"slot": 3, "bpm": 130}]},
      {"measure": 3, "section": "Normal", "pattern": 0,
       "patternName": "NORMAL-0", "bar": 0,
       "playing": {"section": "Normal", "pattern": 0}, "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": true}],
       "tempos": []},
      {"measure": 4, "section": null, "pattern": null, "patternName": null,
       "bar": 0, "playing": {"section": "Normal", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": false},
                  {"slot": 3, "root": 7, "type": 13, "bass": null, "name": "G7",
                   "anticipated": false},
                  {"slot": 8, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": false}],
       "tempos": []},
      {"measure": 5, "section": null, "pattern": null, "patternName": null,
       "bar": 0, "playing": {"section": "Normal", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": true}],
       "tempos": []},
      {"measure": 6, "section": null, "pattern": null, "patternName": null,
       "bar": 0, "playing": {"section": "Normal", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 5, "type": 6, "bass": null, "name": "Fm",
                   "anticipated": false},
                  {"slot": 3, "root": 7, "type": 13, "bass": null, "name": "G7",
                   "anticipated": false}],
       "tempos": []},
      {"measure": 7, "section": "Fill2", "pattern": 0, "patternName": null,
       "bar": 0, "playing": {"section": "Fill2", "pattern": 0},
       "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 7, "type": 13, "bass": null, "name": "G7",
                   "anticipated": false}],
       "tempos": []},
      {"measure": 8, "section": "Normal", "pattern": 0,
       "patternName": "NORMAL-0", "bar": 0,
       "playing": {"section": "Normal", "pattern": 0}, "timeSignature": [4, 4],
       "chords": [{"slot": 1, "root": 7, "type": 13, "bass": null, "name": "G7",
                   "anticipated": false}],
       "tempos": []}]},
  "warnings": []
})";

// Kept without the heading lines because the listings of a library and of a capture share these
// rows. The last four columns are the event counts of the parts, and a dash marks a part the
// pattern lacks.
const char kNormalPatterns[] =
    R"(  Number  Name      Time   Bars  Length  Chord 1  Chord 2     Bass    Drums
       0  NORMAL-0  4/4       1      99        6        -        4        6
       1  WALTZ  1  3/4       2      85        2        6        4        -
)";

// The same two patterns: partEvents follows the column order of the text, so 6, -, 4, 6 there is
// [6, null, 4, 6] here. The array stands alone so that it can be set beside either file's other
// keys.
const char kNormalPatternsJson[] = R"([
  {"number": 0, "name": "NORMAL-0", "timeSignature": [4, 4], "bars": 1,
   "length": 99, "partEvents": [6, null, 4, 6], "damagedParts": []},
  {"number": 1, "name": "WALTZ  1", "timeSignature": [3, 4], "bars": 2,
   "length": 85, "partEvents": [2, 6, 4, null], "damagedParts": []}])";

TEST_F(VortInfoTest, ChartsTheSongInPlayOrder) {
  PutChartSong("songs/");
  EXPECT_EQ(Output({"info", "songs/CHART"}), kChartText);
  std::string document = Output({"info", "--json", "songs/CHART.EX"});
  // Parsing both sides leaves key order and spacing out of the comparison, though seconds must
  // still match exactly. It also drops white space after the document, hence the separate check of
  // the final newline.
  EXPECT_EQ(json::parse(document), json::parse(kChartJson));
  EXPECT_EQ(document.back(), '\n');
}

TEST_F(VortInfoTest, ASongWithoutBackingTrack) {
  SongCapture song;
  song.header.name = "Plain";
  // Two recorded tracks, each from an F0 to its F2. The byte after F0 is the channel counted from
  // 0, so 00 and 02 are listed as channels 1 and 3. The second has no notes and is listed all the
  // same.
  song.image = HexBytes("F0 00 D0 60 3C 64 F2 F0 02 F2");
  Put("plain.ex", song.Bytes());
  EXPECT_EQ(Output({"info", "plain"}),
            "File:       plain.ex\n"
            "Kind:       song capture\n"
            "Song name:  \"Plain   \"\n"
            "Tempo:      120 bpm\n"
            "Time:       4/4\n"
            "Result:     3 tracks, 1 measures, 0:01\n"
            "Recorded tracks:\n"
            "  Track  Channel  Program  Notes  Events\n"
            "      2        1        0      1       5\n"
            "      4        3        0      0       4\n"
            "Backing track: none\n");
  json document = json::parse(Output({"info", "plain", "--json"}));
  EXPECT_TRUE(document["backing"].is_null());
  EXPECT_EQ(document["tracks"].size(), 2u);
}

TEST_F(VortInfoTest, ListsThePatternsOfALibraryAndOfItsCapture) {
  // One set of patterns goes into both files, so the listings must agree in all but their
  // headings. With both files side by side, the bare name means the library to vort patterns and
  // the capture to vort info.
  auto patterns = SamplePatterns("Normal");
  Put("Normal.$LB", PatternLibraryBytes(patterns));
  Put("Normal.EX", PatternCapture(PatternDump(patterns)));

  EXPECT_EQ(
      Output({"patterns", "Normal"}),
      std::string("File:       Normal.$LB\nPatterns:\n") + kNormalPatterns);
  EXPECT_EQ(Output({"info", "Normal.EX"}),
            std::string("File:       Normal.EX\n"
                        "Kind:       all-pattern capture\nPatterns:\n") +
                kNormalPatterns);
  json library = json::parse(Output({"patterns", "--json", "Normal.$LB"}));
  EXPECT_EQ(library, json({{"file", "Normal.$LB"},
                           {"patterns", json::parse(kNormalPatternsJson)}}));
  json capture = json::parse(Output({"info", "--json", "Normal"}));
  EXPECT_EQ(capture, json({{"file", "Normal.EX"},
                           {"kind", "patterns"},
                           {"patterns", json::parse(kNormalPatternsJson)}}));
}

TEST_F(VortInfoTest, ADamagedPatternIsListedAndItsLibraryStillBuilds) {
  // Pattern 1's second part starts far past the end of the data.
  std::string dump = PatternDump(SamplePatterns("Normal"));
  // The part offsets follow the eight characters of the name, two bytes for each part. Adding 8
  // reaches the first part's entry, so bytes 2 and 3 from there are the second part's.
  const size_t offsets = dump.find("WALTZ  1") + 8;
  dump[offsets + 2] = '\x70';
  dump[offsets + 3] = '\x00';
  Put("ref/Normal.EX", PatternCapture(dump));
  Put("Normal.EX", PatternCapture(dump));
  // patbank's library is the reference for the comparison below, so a failure here ends the test.
  ASSERT_EQ(Patbank({"Normal"}, "ref").exitStatus, 0);

  ProgramResult built = Vort({"library", "Normal"});
  EXPECT_EQ(built.exitStatus, 0) << built.Describe();
  EXPECT_EQ(built.out,
            "Normal.EX -> Normal.$LB: 2 patterns, 1 damaged (vort patterns "
            "shows which)\n");
  // Damage is no failure: the status is 0, the report counts the pattern, and the library has to
  // match patbank's byte for byte.
  EXPECT_EQ(Read("Normal.$LB"), Read("ref/Normal.$LB"));

  // Against kNormalPatterns only Chord 2 of pattern 1 differs, with ! in place of 6. The lines
  // explaining the marks come with a damaged part; the listing without one has dashes but ends
  // after its rows.
  const std::string rows =
      "Patterns:\n"
      "  Number  Name      Time   Bars  Length  Chord 1  Chord 2     Bass    "
      "Drums\n"
      "       0  NORMAL-0  4/4       1      99        6        -        4     "
      "   6\n"
      "       1  WALTZ  1  3/4       2      85        2        !        4     "
      "   -\n"
      "  (- an absent part; ! a damaged part, whose events run past the end of "
      "the file:\n"
      "   a song that plays its pattern cannot be converted)\n";
  EXPECT_EQ(Output({"patterns", "Normal"}), "File:       Normal.$LB\n" + rows);
  EXPECT_EQ(Output({"info", "Normal.EX"}),
            "File:       Normal.EX\nKind:       all-pattern capture\n" + rows);
  const std::string document = Output({"patterns", "--json", "Normal"});
  json damaged = json::parse(document)["patterns"][1];
  // A damaged part and an absent one are both null in partEvents; damagedParts tells them apart
  // and counts from 1. Here parts 2 and 4 are null, and only 2 is damaged.
  EXPECT_EQ(damaged["partEvents"], json::parse("[2, null, 4, null]"));
  EXPECT_EQ(damaged["damagedParts"], json::parse("[2]"));
  ExpectValid({document});
}

TEST_F(VortInfoTest, EveryDocumentFollowsTheSchema) {
  PutChartSong("");
  Put("SONG.EX", SampleSongCapture());
  for (const auto& [library, bytes] : SampleLibraries())
    Put("libs/" + library, bytes);
  std::vector<SamplePattern> odd = SamplePatterns("Normal");
  // The length is needed because the name starts with a zero byte, where conversion from a C
  // string would stop and give an empty name. The bytes are hard cases for JSON text: 80 and FF
  // are not UTF-8 here, and the zero byte, quote, backslash and line feed have to be escaped.
  odd[0].name = std::string("\0\x80\xFF\"\\\n\x7F", 7);
  Put("odd.$LB", PatternLibraryBytes(odd));
  Put("odd.EX", PatternCapture(PatternDump(odd)));
  SongCapture plain;
  plain.image = HexBytes("F0 00 F2");
  Put("plain.EX", plain.Bytes());

  // The schema has to admit each of these shapes: a chart with libraries missing, a song given a
  // library folder, a song without backing track, a pattern capture and a pattern library.
  ExpectValid({Output({"info", "--json", "CHART"}),
               Output({"info", "--json", "SONG", "-l", "libs"}),
               Output({"info", "--json", "plain"}),
               Output({"info", "--json", "odd"}),
               Output({"patterns", "--json", "odd"}),
               Output({"patterns", "--json", "libs/Fill1.$LB"})});
}

TEST_F(VortInfoTest, SeveralFilesAreReportedInTurnAndAFailureDoesNotStopThem) {
  PutChartSong("");
  auto patterns = SamplePatterns("Normal");
  Put("Normal.EX", PatternCapture(PatternDump(patterns)));
  const std::string song = Output({"info", "CHART"});
  const std::string capture = Output({"info", "Normal"});

  // The missing name stands between two good ones, so the report after it shows that vort went on.
  // The status is 1 although the last file succeeded, and a single blank line parts the two
  // reports.
  ProgramResult text = Vort({"info", "CHART", "gone", "Normal"});
  EXPECT_EQ(text.exitStatus, 1) << text.Describe();
  EXPECT_EQ(text.out, song + "\n" + capture);
  EXPECT_EQ(text.err, "gone: no capture gone.EX\n");

  // Two files give one JSON array in the order named, where a single file gives its bare object;
  // the schema has to admit both.
  const std::string documents = Output({"info", "--json", "CHART", "Normal"});
  EXPECT_EQ(json::parse(documents),
            json::array({json::parse(Output({"info", "--json", "CHART"})),
                         json::parse(Output({"info", "--json", "Normal"}))}));
  ExpectValid({documents});
}

// What a user hands to the wrong command is named, with the command for it.
TEST_F(VortInfoTest, AFileForAnotherCommandIsNamedWithTheCommandForIt) {
  Put("SONG.EX", SampleSongCapture());
  Put("Normal.EX", PatternCapture(PatternDump(SamplePatterns("Normal"))));
  Put("Normal.$LB", PatternLibraryBytes(SamplePatterns("Normal")));
  Put("Fill1.$LB", PatternLibraryBytes(SamplePatterns("Fill1")));
  Put("SONG.MID", "MThd");
  // Put makes the folders on the way, so this file brings the folder songs into being. The listing
  // at the end shows that no command wrote there.
  Put("songs/keep", "");
  // Shared by two cases: there is no SONG.$LB, so for the bare name vort patterns must answer
  // about SONG.EX as if that had been typed.
  const std::string song =
      "SONG.EX: a song capture, not a pattern library (vort info SONG.EX "
      "shows what it holds, vort convert SONG.EX converts it)\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // A name with an extension is sought as it stands, so gone.ex gets no second one. A bare name
  // given to vort info gets .EX, and for Fill1, where only the library exists, the message points
  // to that.
  for (const Case& c : std::vector<Case>{
           {{"patterns", "SONG.EX"}, song},
           {{"patterns", "SONG"}, song},
           {{"patterns", "Normal.EX"},
            "Normal.EX: an all-pattern capture, not a pattern library (vort "
            "library Normal.EX builds Normal.$LB from it, vort info "
            "Normal.EX lists its patterns)\n"},
           {{"patterns", "songs"}, "songs: a folder, not a pattern library\n"},
           {{"info", "Normal.$LB"},
            "Normal.$LB: a pattern library, not a capture (vort patterns "
            "Normal.$LB lists its patterns)\n"},
           {{"convert", "Normal.$LB"},
            "Normal.$LB: a pattern library, not a song capture (vort "
            "patterns Normal.$LB lists its patterns)\n"},
           {{"library", "Normal.$LB"},
            "Normal.$LB: a pattern library, not an all-pattern capture (vort "
            "patterns Normal.$LB lists its patterns)\n"},
           {{"convert", "songs"},
            "songs: a folder, not a song capture (name the captures in it: "
            "songs/*.EX)\n"},
           {{"info", "gone.ex"}, "gone.ex: no capture gone.ex\n"},
           {{"info", "Fill1"},
            "Fill1: no capture Fill1.EX; Fill1.$LB is a pattern library (vort "
            "patterns Fill1.$LB lists its patterns)\n"},
           {{"convert", "SONG.MID"},
            "SONG.MID: a MIDI file, not a song capture (vort play SONG.MID "
            "plays it)\n"},
       }) {
    ProgramResult result = Vort(c.args);
    EXPECT_EQ(result.exitStatus, 1) << result.Describe();
    EXPECT_EQ(result.out, "") << c.err;
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(FilesIn("songs"), std::vector<std::string>{"keep"});
}

// The dumps come with DOS names: a name typed in another case finds the
// file, which the report and the results are named after.
TEST_F(VortInfoTest, ANameInAnotherCaseFindsTheFileAsSpelledOnDisk) {
  Put("SONG.EX", SampleSongCapture());
  for (const auto& [library, bytes] : SampleLibraries()) Put(library, bytes);
  std::string report = Output({"info", "song.ex"});
  EXPECT_EQ(report.substr(0, report.find('\n')), "File:       SONG.EX");

  ProgramResult converted = Vort({"convert", "song"});
  EXPECT_EQ(converted.exitStatus, 0) << converted.Describe();
  // 31 is the length of the expected text (7 + 4 + 8 + 2 + 8 + 2); whatever the report says after
  // it is left open.
  EXPECT_EQ(converted.out.substr(0, 31), "SONG.EX -> SONG.MID, SONG.SLG: ");
  EXPECT_TRUE(Exists("SONG.MID") && Exists("SONG.SLG"));
  // These are the names the results would have if they followed what was typed.
  EXPECT_FALSE(Exists("song.MID") || Exists("song.SLG"));
}

TEST_F(VortInfoTest, FailuresAreOneLineAndStatusOne) {
  std::string cut = SampleSongCapture();
  // The first 100 bytes of a song capture and a library of 100 zero bytes both make the reader run
  // out of data.
  Put("cut.EX", cut.substr(0, 100));
  Put("bad.$LB", std::string(100, '\0'));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // A missing capture is reported with the name that was looked for, gone.EX, but a missing
  // library with the name as typed. With --json the error is still plain text on stderr, and
  // stdout stays empty.
  for (const Case& c : std::vector<Case>{
           {{"info", "gone"}, "gone: no capture gone.EX\n"},
           {{"info", "cut", "--json"},
            "cut.EX: Error 100: unexpected end of file reading cut.EX\n"},
           {{"patterns", "gone"}, "gone: Error 2: cannot open gone\n"},
           {{"patterns", "bad"},
            "bad.$LB: Error 100: unexpected end of file reading bad.$LB\n"},
       }) {
    ProgramResult result = Vort(c.args);
    EXPECT_EQ(result.exitStatus, 1) << result.Describe();
    EXPECT_EQ(result.out, "") << c.err;
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace vortan::test
