// vort sheet end to end: the lead sheet of a song written as MusicXML,
// ChordPro and an iReal Pro link, and read back by MuseScore, by a ChordPro
// parser and by a decoder of the link, each compared with the chart that
// vort info shows.

#include <filesystem>
#include <map>
#include <set>

#include "tests/sheet/lead_sheet_song.h"
#include "tests/sheet/sheet_fixture.h"
#include "tests/support/backing_image.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_library_builder.h"

namespace vortan::test {
namespace {

using nlohmann::json;

// Indexed by the chart's root number, 0 for C to 11 for B. The untransposed sheet is compared with
// these names and the sheet transposed to F with the flats.
constexpr const char* kSharps[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                   "F#", "G",  "G#", "A",  "A#", "B"};
constexpr const char* kFlats[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                  "Gb", "G",  "Ab", "A",  "Bb", "B"};

// Pattern names may come padded with spaces, which the sheets do not show. A name of spaces alone
// becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Length in ticks, with 384 to the whole note: 4/4 gives 384 and 3/4 gives 288.
int MeasureLength(const json& measure) {
  return 384 / measure["timeSignature"][1].get<int>() *
         measure["timeSignature"][0].get<int>();
}

// What the chart shows, in play order.
struct ChartLists {
  std::vector<std::string> chords;      // names
  std::vector<std::string> rehearsals;  // "Normal 0 NORMAL-0"
  std::vector<int> tempos;
};

// Flattens the measures into the lists the sheets are compared with. Rehearsals come only from
// measures with a section, so they are fewer than the measures.
ChartLists ListsOf(const json& chart) {
  ChartLists lists;
  for (const json& m : chart["backing"]["measures"]) {
    for (const json& c : m["chords"]) lists.chords.push_back(c["name"]);
    if (!m["section"].is_null())
      lists.rehearsals.push_back(m["section"].get<std::string>() + " " +
                                 std::to_string(m["pattern"].get<int>()) + " " +
                                 Trimmed(m["patternName"].get<std::string>()));
    for (const json& t : m["tempos"]) lists.tempos.push_back(t["bpm"]);
  }
  return lists;
}

TEST_F(SheetTest, MuseScoreReadsTheChartWithEveryChordType) {
  json chart = Chart("LEAD.EX");
  // The song holds what the sheet must show.
  std::set<int> types;
  bool onBass = false, anticipated = false;
  std::set<std::string> sections;
  for (const json& m : chart["backing"]["measures"]) {
    if (!m["section"].is_null()) sections.insert(m["section"]);
    for (const json& c : m["chords"]) {
      types.insert(c["type"].get<int>());
      onBass = onBass || !c["bass"].is_null();
      anticipated = anticipated || c["anticipated"].get<bool>();
    }
  }
  ASSERT_EQ(types.size(), 26u);
  ASSERT_TRUE(onBass && anticipated);
  ASSERT_EQ(sections.size(), 7u);

  VortOutput({"sheet", "LEAD.EX"});
  json sheet = Summary("musicxml", "LEAD.musicxml");
  EXPECT_EQ(sheet["orderErrors"], json::array());
  EXPECT_EQ(sheet["title"], "LEAD\u00c9 &<");
  // The loop reads the chart's measures by the sheet's index, so a differing count has to stop the
  // test here.
  ASSERT_EQ(sheet["measures"].size(), chart["measureCount"]);
  // Each chord at its eighth, each measure in its time and filled.
  for (size_t i = 0; i < sheet["measures"].size(); ++i) {
    const json& m = chart["backing"]["measures"][i];
    const json& written = sheet["measures"][i];
    EXPECT_EQ(written["time"], m["timeSignature"]) << "measure " << i + 1;
    EXPECT_EQ(written["length"], MeasureLength(m)) << "measure " << i + 1;
    // Stops before the inner loop, which would otherwise read harmonies the sheet does not have.
    ASSERT_EQ(written["harmonies"].size(), m["chords"].size());
    for (size_t c = 0; c < m["chords"].size(); ++c) {
      const json& chord = m["chords"][c];
      const json& harmony = written["harmonies"][c];
      // Slots count eighths from 1 and offsets count ticks from 0, so slot 5 stands at 4 * 48 =
      // 192.
      EXPECT_EQ(harmony["offset"], (chord["slot"].get<int>() - 1) * 48);
      EXPECT_EQ(harmony["root"], kSharps[chord["root"].get<int>()]);
      if (!chord["bass"].is_null()) {
        EXPECT_EQ(harmony["bass"], kSharps[chord["bass"].get<int>()]);
      }
    }
  }

  // The same sheet is now read by MuseScore, so the check no longer rests on the summary script's
  // reading alone. Chord names are first put the way MuseScore writes them.
  json score = MuseScoreImport("LEAD.musicxml");
  ChartLists lists = ListsOf(chart);
  std::vector<std::string> shown;
  for (const std::string& name : lists.chords)
    shown.push_back(MuseScoreReading(name));
  EXPECT_EQ(score["title"], "LEAD\u00c9 &<");
  EXPECT_EQ(score["measures"], chart["measureCount"]);
  EXPECT_EQ(score["harmonies"], shown);
  EXPECT_EQ(score["rehearsals"], lists.rehearsals);
  EXPECT_EQ(score["tempos"], lists.tempos);
}

// Onsets of the sheet's notes (not their tied continuations) from the
// start of the song: tick -> pitch.
std::map<int, int> Onsets(const json& sheet) {
  // Ordered by tick and holding one pitch each, so notes that started together would leave only
  // the last one read.
  std::map<int, int> onsets;
  int measureStart = 0;
  for (const json& m : sheet["measures"]) {
    for (const json& n : m["notes"])
      if (n.contains("pitch") && !n["tieStop"].get<bool>())
        onsets[measureStart + n["offset"].get<int>()] = n["pitch"];
    // Adds the length the sheet itself gives, so a wrongly filled measure also shifts the onsets
    // after it.
    measureStart += m["length"].get<int>();
  }
  return onsets;
}

TEST_F(SheetTest, MelodyIsQuantisedTiedAndFillsEveryMeasure) {
  json chart = Chart("LEAD.EX");
  VortOutput({"sheet", "LEAD.EX", "--melody", "2", "-o", "out"});
  json sheet = Summary("musicxml", "out/LEAD.musicxml");
  EXPECT_EQ(sheet["orderErrors"], json::array());
  ASSERT_EQ(sheet["measures"].size(), chart["measureCount"]);
  for (size_t i = 0; i < sheet["measures"].size(); ++i)
    EXPECT_EQ(sheet["measures"][i]["length"],
              MeasureLength(chart["backing"]["measures"][i]))
        << "measure " << i + 1;

  // The track's notes at their quantised times: 864 + 90 ends on the beat,
  // 963 + 40 becomes the eighth from 960; of the three notes at 576 the
  // highest sounds.
  std::map<int, int> expected = {{0, 60},   {96, 62},  {144, 64}, {192, 65},
                                 {224, 67}, {256, 69}, {288, 72}, {480, 71},
                                 {504, 69}, {528, 67}, {552, 65}, {576, 67},
                                 {864, 62}, {960, 64}};
  // The sixteen recorded notes leave fourteen onsets, because three of them share tick 576.
  EXPECT_EQ(Onsets(sheet), expected);
  const json& measure1 = sheet["measures"][0]["notes"];
  const json& measure2 = sheet["measures"][1]["notes"];
  // Entries 3 and 5 are the first and last notes of the triplet, after the quarter and two eighths
  // that open the measure.
  EXPECT_TRUE(measure1[3]["triplet"] && measure1[5]["triplet"]);
  // The C from beat 4 goes on over the bar line.
  EXPECT_TRUE(measure1.back()["tieStart"]);
  // The recorded C runs from 288 to 480 and is cut at the bar line at 384, so its second part
  // opens measure 2 with the same pitch.
  EXPECT_EQ(measure2[0]["pitch"], 72);
  EXPECT_TRUE(measure2[0]["tieStop"]);
  // Measures without melody are slashes from the first one on.
  EXPECT_FALSE(sheet["measures"][0]["slashStart"]);
  // The last recorded note starts at 963, inside measure 3 (768 to 1152), so measure 4 is the
  // first without melody.
  EXPECT_TRUE(sheet["measures"][3]["slashStart"]);

  json score = MuseScoreImport("out/LEAD.musicxml");
  // Tied continuations are kept here, unlike in Onsets, because MuseScore's list holds both notes
  // of a tie.
  std::vector<int> pitches;
  for (const json& m : sheet["measures"])
    for (const json& n : m["notes"])
      if (n.contains("pitch")) pitches.push_back(n["pitch"]);
  EXPECT_EQ(score["measures"], chart["measureCount"]);
  EXPECT_EQ(score["pitches"], pitches);
}

TEST_F(SheetTest, TransposedSheetIsSpelledForTheNewKey) {
  json chart = Chart("LEAD.EX");
  VortOutput({"sheet", "LEAD.EX", "--melody", "2", "--transpose", "5"});
  json sheet = Summary("musicxml", "LEAD.musicxml");
  EXPECT_EQ(sheet["measures"][0]["fifths"], -1);  // C up a fourth: F
  std::vector<std::string> roots, expectedRoots;
  for (const json& m : sheet["measures"])
    for (const json& h : m["harmonies"]) roots.push_back(h["root"]);
  // The remainder wraps the root round the octave: B is 11, and (11 + 5) % 12 = 4 gives E.
  for (const json& m : chart["backing"]["measures"])
    for (const json& c : m["chords"])
      expectedRoots.push_back(kFlats[(c["root"].get<int>() + 5) % 12]);
  EXPECT_EQ(roots, expectedRoots);
  std::map<int, int> expected;
  // Two notes are enough to show the shift: 60 becomes 65 and 62 becomes 67. A tick without an
  // onset reads as 0 from the map and fails the comparison.
  for (const SongNote& note : {SongNote{0, 96, 60}, SongNote{96, 48, 62}})
    expected[note.tick] = note.pitch + 5;
  std::map<int, int> onsets = Onsets(sheet);
  EXPECT_EQ(onsets[0], expected[0]);
  EXPECT_EQ(onsets[96], expected[96]);
}

// The grid cells of a ChordPro grid line: "| C . .~G |" gives the
// measures {"C"}, {"G"}.
std::vector<std::vector<std::string>> GridMeasures(const std::string& line) {
  std::vector<std::vector<std::string>> measures;
  std::string token;
  // Splits one space-separated token at each "~" and drops the dots. ".~G" yields "." and "G", and
  // only G is added to the current measure.
  auto cell = [&](const std::string& text) {
    // Skips the empty tokens between spaces, and text before the first bar line, which has no
    // measure to go to.
    if (text.empty() || measures.empty()) return;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('~', start);
      if (end == std::string::npos) end = text.size();
      std::string chord = text.substr(start, end - start);
      if (chord != ".") measures.back().push_back(chord);
      start = end + 1;
    }
  };
  // The added space ends the last token, which would otherwise stay unread when the line does not
  // end with a bar.
  for (char c : line + " ") {
    if (c == '|') {
      cell(token);
      token.clear();
      measures.emplace_back();
    } else if (c == ' ') {
      cell(token);
      token.clear();
    } else {
      token += c;
    }
  }
  // The bar that closes the line has already opened a new measure, and this empty one is taken
  // away again.
  if (!measures.empty() && measures.back().empty()) measures.pop_back();
  return measures;
}

TEST_F(SheetTest, ChordProGridHoldsTheChartBySection) {
  json chart = Chart("LEAD.EX");
  VortOutput({"sheet", "LEAD.EX", "--format", "chordpro"});
  ProgramResult parsed =
      RunProgram(NODE_PROGRAM, {CHORDPRO_READER, dir_ / "LEAD.cho"}, "");
  ASSERT_EQ(parsed.exitStatus, 0) << parsed.Describe();
  json song = json::parse(parsed.out);
  EXPECT_EQ(song["title"], "LEAD\u00c9 &<");
  EXPECT_EQ(song["key"], "C");
  EXPECT_EQ(song["tempo"], "120");
  // One entry for each change: into 3/4 for the single Vari measure and back to 4/4.
  EXPECT_EQ(song["time"], json::array({"4/4", "3/4", "4/4"}));

  ChartLists lists = ListsOf(chart);
  std::vector<std::string> labels;
  std::vector<std::vector<std::string>> measures;
  for (const json& section : song["sections"]) {
    if (!section["label"].is_null()) labels.push_back(section["label"]);
    for (const json& line : section["lines"])
      for (auto& m : GridMeasures(line)) measures.push_back(m);
  }
  EXPECT_EQ(labels, lists.rehearsals);
  ASSERT_EQ(measures.size(), chart["measureCount"]);
  for (size_t i = 0; i < measures.size(); ++i) {
    std::vector<std::string> names;
    for (const json& c : chart["backing"]["measures"][i]["chords"]) {
      std::string name = c["name"];
      // The grid separates its cells by spaces, so a chord such as "m add9" has to appear there
      // without its own.
      std::erase(name, ' ');
      names.push_back(name);
    }
    EXPECT_EQ(measures[i], names) << "measure " << i + 1;
  }
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the sign. A "%" too near the end is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Steps over the two digits, and the loop's own step passes the sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// iReal Pro's chord qualities and the sequencer's names for them.
const std::map<std::string, std::string> kIrealQualities = {
    {"^7", "M7"},        {"", "M"},          {"6", "6"},
    {"-11", "m7(11)"},   {"^9", "M9"},       {"add9", "add9"},
    {"-", "m"},          {"-6", "m6"},       {"-7", "m7"},
    {"^7#11", "M7b5"},   {"-^7", "mM7"},     {"-9", "m9"},
    {"-add9", "m add9"}, {"7", "7"},         {"7#5", "7#5"},
    {"7b9", "7b9"},      {"9", "9"},         {"7#9", "7#9"},
    {"7#11", "7#11"},    {"7b13", "7(b13)"}, {"13", "7(13)"},
    {"7sus", "7sus4"},   {"sus", "sus4"},    {"o", "dim"},
    {"+", "aug"},        {"5", "---"}};

// "A-7/G" as the chart names it: "Am7/G".
std::string ChartName(const std::string& cell) {
  // The root is one letter, or two characters with an accidental. In "Bb-7/F" the root is "Bb" and
  // the quality "-7" ends at the slash, giving "Bbm7/F".
  size_t rootEnd =
      cell.size() > 1 && (cell[1] == '#' || cell[1] == 'b') ? 2 : 1;
  size_t slash = cell.find('/');
  std::string quality =
      cell.substr(rootEnd, slash == std::string::npos ? std::string::npos
                                                      : slash - rootEnd);
  // A quality missing from the table makes at() throw, so an unknown spelling fails the test
  // instead of being passed on.
  std::string name = cell.substr(0, rootEnd) + kIrealQualities.at(quality);
  if (slash != std::string::npos) name += cell.substr(slash);
  return name;
}

struct IrealMeasure {
  std::string comment;  // the pattern start, "" for none
  std::string time;     // "T34" where it changes
  std::vector<std::string> chords;
};

// Reads the chord text one character at a time, gathering a chord in cell until a comma or bar
// ends it. A bar must come before the first comment, time signature or chord, since those go to
// the last measure opened.
std::vector<IrealMeasure> Progression(const std::string& text) {
  std::vector<IrealMeasure> measures;
  std::string cell;
  auto endCell = [&] {
    // An empty or blank cell holds no chord, so it adds nothing to the measure.
    if (!cell.empty() && cell != " ")
      measures.back().chords.push_back(ChartName(cell));
    cell.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '[' || c == '|' || c == 'Z') {
      if (!measures.empty()) endCell();
      // Z ends the last measure without opening another, which keeps the count equal to the
      // chart's.
      if (c != 'Z') measures.emplace_back();
    } else if (c == '*') {
      ++i;  // the section letter
    } else if (c == '<') {
      size_t end = text.find('>', i);
      measures.back().comment = text.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == 'T' && cell.empty()) {
      // Takes three characters such as "T34" and skips the other two. It is read as a time
      // signature only when no chord has been started.
      measures.back().time = text.substr(i, 3);
      i += 2;
    } else if (c == ',') {
      endCell();
    } else {
      cell += c;
    }
  }
  return measures;
}

TEST_F(SheetTest, IrealLinkDecodesBackToTheChart) {
  json chart = Chart("LEAD.EX");
  VortOutput({"sheet", "LEAD.EX", "--format", "ireal"});
  std::string link = Read("LEAD.ireal.txt");
  ASSERT_EQ(link.rfind("irealbook://", 0), 0u);
  // The first newline must also be the last character, which the cut below relies on.
  ASSERT_EQ(link.find('\n'), link.size() - 1);  // one line
  std::vector<std::string> fields;
  std::string rest = link.substr(12, link.size() - 13);
  for (size_t start = 0;;) {
    size_t end = rest.find('=', start);
    // Splitting comes before decoding, so an encoded "=" within a field does not divide it. For
    // the last field end is npos, and substr stops at the end of the text.
    fields.push_back(PercentDecoded(rest.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(fields.size(), 6u);
  // The capture holds the letter as the single byte C9, and the link must give it as the UTF-8
  // pair C3 89.
  EXPECT_EQ(fields[0], "LEAD\xC3\x89 &<");
  EXPECT_EQ(fields[3], "C");
  EXPECT_EQ(fields[4], "n");

  ChartLists lists = ListsOf(chart);
  std::vector<IrealMeasure> measures = Progression(fields[5]);
  ASSERT_EQ(measures.size(), chart["measureCount"]);
  std::vector<std::string> comments;
  // Kept across measures, because the link writes the time only where it changes. A measure
  // without one is checked against the last time read.
  std::string time;
  for (size_t i = 0; i < measures.size(); ++i) {
    const json& m = chart["backing"]["measures"][i];
    if (!measures[i].comment.empty()) comments.push_back(measures[i].comment);
    if (!measures[i].time.empty()) time = measures[i].time;
    std::string signature = "T";
    signature += std::to_string(m["timeSignature"][0].get<int>());
    signature += std::to_string(m["timeSignature"][1].get<int>());
    EXPECT_EQ(time, signature);
    std::vector<std::string> names;
    for (const json& c : m["chords"]) names.push_back(c["name"]);
    EXPECT_EQ(measures[i].chords, names) << "measure " << i + 1;
  }
  EXPECT_EQ(comments, lists.rehearsals);
}

TEST_F(SheetTest, SongWithoutBackingTrackIsASheetOfItsMelody) {
  Put("TUNE.EX", MelodyOnlyCapture());
  VortOutput({"sheet", "TUNE.EX"});
  json sheet = Summary("musicxml", "TUNE.musicxml");
  // The melody ends at tick 768, which fills two measures of 384 even though no backing track sets
  // the length.
  ASSERT_EQ(sheet["measures"].size(), 2u);
  std::vector<std::pair<int, std::string>> written;
  for (const json& m : sheet["measures"]) {
    EXPECT_EQ(m["length"], 384);
    EXPECT_EQ(m["harmonies"], json::array());
    // A rest has no pitch and is listed as 0, so rests are checked for their place and type as
    // well.
    for (const json& n : m["notes"])
      written.push_back({n.value("pitch", 0), n["type"]});
  }
  // A half, a quarter, a quarter rest; then a quarter rest and a dotted
  // half.
  std::vector<std::pair<int, std::string>> expected = {{67, "half"},
                                                       {69, "quarter"},
                                                       {0, "quarter"},
                                                       {0, "quarter"},
                                                       {71, "half"}};
  // The note type does not include the dot, so the last note of 288 ticks appears as "half".
  EXPECT_EQ(written, expected);

  // This format is made of chords, which the song lacks. The run must report that and leave no
  // output file.
  ProgramResult chordPro = Vort({"sheet", "TUNE.EX", "--format", "chordpro"});
  EXPECT_EQ(chordPro.exitStatus, 1);
  EXPECT_NE(chordPro.err.find("TUNE.EX: the song has no backing track"),
            std::string::npos)
      << chordPro.Describe();
  EXPECT_FALSE(FileExists(dir_ / "TUNE.cho"));
}

TEST_F(SheetTest, ChordsOutsideTheTablesAreShownAsTheChartShowsThem) {
  // Root 13, type 40 and on-bass 14: four bits and six bits allow them.
  SongCapture song;
  // DD carries root 13 in its low four bits, 28 is type 40 in hexadecimal, and EE carries bass 14.
  // Structure and tempo are left empty.
  song.image = BackingImage("", HexBytes("DD 28 EE 00"), "");
  Put("ODD.EX", song.Bytes());
  json chart = Chart("ODD.EX");
  const json& chord = chart["backing"]["measures"][0]["chords"][0];
  // Settles the chart's name first, since the sheet's root, bass and text are compared with its
  // parts.
  ASSERT_EQ(chord["name"], "?13---/?14");

  VortOutput({"sheet", "ODD.EX"});
  json harmony =
      Summary("musicxml", "ODD.musicxml")["measures"][0]["harmonies"][0];
  EXPECT_EQ(harmony["root"], "?13");
  EXPECT_EQ(harmony["bass"], "?14");
  EXPECT_EQ(harmony["kind"], "other");
  EXPECT_EQ(harmony["text"], "---");
  EXPECT_EQ(MuseScoreImport("ODD.musicxml")["measures"], 1);
  // The bar and the spaces around the name make sure that it fills a cell of its own.
  EXPECT_NE(VortOutput({"sheet", "ODD.EX", "--format", "chordpro", "-o", "-"})
                .find("| ?13---/?14 "),
            std::string::npos);
}

TEST_F(SheetTest, ResultsAreNamedAfterTheCaptureAndWrittenWhole) {
  VortOutput({"sheet", "LEAD.EX", "--format", "chordpro"});
  // The capture is named without its extension here, and the result must still be called LEAD and
  // go into the folder given.
  VortOutput({"sheet", "LEAD", "--format", "ireal", "-o", "links"});
  EXPECT_TRUE(FileExists(dir_ / "LEAD.cho"));
  EXPECT_TRUE(FileExists(dir_ / "links/LEAD.ireal.txt"));
  std::string out = VortOutput({"sheet", "LEAD.EX", "-o", "-"});
  EXPECT_EQ(out.rfind("<?xml", 0), 0u);
  // Checks that "-" sent the sheet to standard output only. It has to come before the folder of
  // the same name is created.
  EXPECT_FALSE(FileExists(dir_ / "LEAD.musicxml"));

  // A folder where the sheet would go: said, and nothing else is left.
  std::filesystem::create_directory(dir_ / "LEAD.musicxml");
  ProgramResult blocked = Vort({"sheet", "LEAD.EX"});
  EXPECT_EQ(blocked.exitStatus, 1);
  EXPECT_NE(blocked.err.find("LEAD.musicxml"), std::string::npos)
      << blocked.Describe();
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "LEAD.musicxml"));
  // No temporary file may be left behind when the sheet cannot be put in its place.
  for (const std::string& name : dir_.Files())
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

  // Tracks are asked for by MIDI number, so the two recorded tracks are 2 and 3, and the error
  // must list them.
  ProgramResult noTrack = Vort({"sheet", "LEAD.EX", "--melody", "7"});
  EXPECT_EQ(noTrack.exitStatus, 1);
  EXPECT_NE(noTrack.err.find("no recorded track 7 (the song's are 2, 3)"),
            std::string::npos)
      << noTrack.Describe();
}

}  // namespace
}  // namespace vortan::test
