// vort convert --midi daw: the song's own events, with names, markers and a
// chord track added, read by the project's MIDI checks, by midicsv and by
// MuseScore.

#include <algorithm>
#include <sstream>

#include "tests/sheet/sheet_fixture.h"
#include "tests/support/midi_structure.h"

namespace vortan::test {
namespace {

using nlohmann::json;

// The lines of one kind ("Title_t"), with their track and time.
std::vector<std::string> OfKind(const std::vector<std::string>& lines,
                                const std::string& kind) {
  // The commas on both sides make the whole field match, so a kind that merely begins with the
  // same letters is not picked up.
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.find(", " + kind + ",") != std::string::npos)
      found.push_back(line);
  return found;
}

std::vector<std::string> Without(std::vector<std::string> lines,
                                 const std::vector<std::string>& kinds,
                                 const std::string& track = "") {
  std::erase_if(lines, [&](const std::string& line) {
    // The comma after the number keeps track 1 from also matching track 10. With the default empty
    // track, no line is dropped for its track.
    if (!track.empty() && line.rfind(track + ", ", 0) == 0) return true;
    for (const std::string& kind : kinds)
      if (line.find(", " + kind) != std::string::npos) return true;
    return false;
  });
  return lines;
}

class DawMidiTest : public SheetTest {
 protected:
  // midicsv's lines of a file of the folder.
  std::vector<std::string> Csv(const std::string& file) {
    // The timeout command ends midicsv after 20 seconds, which then shows up as a failing exit
    // status.
    ProgramResult result = RunProgram("/usr/bin/timeout",
                                      {"20", MIDICSV_PROGRAM, dir_ / file}, "");
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(DawMidiTest, AddsNamesMarkersAndChordsAndNothingElse) {
  // The plain conversion goes into its own folder, because both conversions name their result
  // LEAD.MID and the second would replace the first.
  VortOutput({"convert", "LEAD.EX", "-o", "exact", "-q"});
  std::string summary = VortOutput({"convert", "LEAD.EX", "--midi", "daw"});
  EXPECT_NE(summary.find("LEAD.MID (for DAWs)"), std::string::npos) << summary;
  EXPECT_EQ(MidiStructureProblem(Read("LEAD.MID")), "");
  // mido raises an exception on a file it cannot parse, and Python then exits with a status other
  // than 0.
  ProgramResult strict = RunProgram(
      MIDO_PYTHON,
      {"-c", "import mido, sys; mido.MidiFile(sys.argv[1])", dir_ / "LEAD.MID"},
      "");
  EXPECT_EQ(strict.exitStatus, 0) << strict.Describe();
  // The chord track comes on top of the song's own tracks.
  json chart = Chart("LEAD.EX");
  json info =
      json::parse(VortOutput({"info", "LEAD.EX", "--json", "--midi", "daw"}));
  EXPECT_EQ(info["midi"]["form"], "daw");
  EXPECT_EQ(info["midiTracks"], chart["midiTracks"].get<int>() + 1);

  std::vector<std::string> daw = Csv("LEAD.MID");
  std::vector<std::string> exact = Csv("exact/LEAD.MID");
  int tracks = chart["midiTracks"];
  // Tracks are numbered from 1 in midicsv's lines, so the added chord track is the one after the
  // song's own.
  std::string chordTrack = std::to_string(tracks + 1);
  EXPECT_EQ(OfKind(daw, "Title_t"),
            (std::vector<std::string>{
                "1, 0, Title_t, \"LEAD\xC9 &<\"",
                "2, 0, Title_t, \"Track 2 Acoustic Grand Piano\"",
                "3, 0, Title_t, \"Track 3 Acoustic Grand Piano\"",
                "4, 0, Title_t, \"Chord 1 Acoustic Grand Piano\"",
                "5, 0, Title_t, \"Chord 2\"", "6, 0, Title_t, \"Bass\"",
                "7, 0, Title_t, \"Drums\"",
                chordTrack + ", 0, Title_t, \"Chords\""}));

  // A marker per pattern start, at its measure; the chords in play order.
  std::vector<std::string> markers, chords;
  // The tick at which the current measure starts, built up from the time signatures because the
  // measures differ in length.
  int start = 0;
  for (const json& m : chart["backing"]["measures"]) {
    std::string at = std::to_string(start);
    if (!m["section"].is_null()) {
      std::string name = m["patternName"];
      while (name.back() == ' ') name.pop_back();
      // Markers go on track 1 and only where the chart names a section, so measures that continue
      // a pattern add none. The name is compared without its padding spaces.
      markers.push_back(
          "1, " + at + ", Marker_t, \"" + m["section"].get<std::string>() +
          " " + std::to_string(m["pattern"].get<int>()) + " " + name + "\"");
    }
    for (const json& c : m["chords"])
      chords.push_back(chordTrack + ", " +
                       std::to_string(start + (c["slot"].get<int>() - 1) * 48) +
                       ", Cue_point_t, \"" + c["name"].get<std::string>() +
                       "\"");
    // A whole note is 384 ticks, so a 3/4 measure adds 384 / 4 * 3 = 288. Chord slots are eighths
    // of 48 ticks counted from 1, which puts slot 3 at 96 ticks into its measure.
    start += 384 / m["timeSignature"][1].get<int>() *
             m["timeSignature"][0].get<int>();
  }
  EXPECT_EQ(OfKind(daw, "Marker_t"), markers);
  EXPECT_EQ(OfKind(daw, "Cue_point_t"), chords);
  EXPECT_EQ(OfKind(daw, "Text_t"), std::vector<std::string>());

  // Without what was added (and the conductor's texts it replaces), the
  // same events at the same times.
  std::vector<std::string> added =
      Without(daw, {"Title_t", "Marker_t"}, chordTrack);
  std::vector<std::string> own = Without(exact, {"Text_t"});
  ASSERT_FALSE(added.empty());
  // The track counts differ by the chord track, so the header line is taken from the other file
  // before the two lists are compared.
  added[0] = own[0];  // the header's track count
  EXPECT_EQ(added, own);
}

TEST_F(DawMidiTest, MuseScoreNamesThePartsAndShowsNoLyrics) {
  VortOutput({"convert", "LEAD.EX", "-o", "exact", "-q"});
  VortOutput({"convert", "LEAD.EX", "--midi", "daw", "-q"});
  json exact = MuseScoreImport("exact/LEAD.MID");
  json daw = MuseScoreImport("LEAD.MID");
  // Shows that MuseScore does read the plain file's texts as lyrics. Without this, the 0 expected
  // below could also come from texts it never shows.
  EXPECT_GT(exact["lyrics"].get<int>(), 0);  // the texts the option replaces
  EXPECT_EQ(daw["lyrics"], 0);
  // MuseScore puts the instrument before the track's name.
  std::vector<std::string> parts = daw["parts"];
  std::vector<std::string> expected = {"Track 2 Acoustic Grand Piano",
                                       "Track 3 Acoustic Grand Piano",
                                       "Chord 1 Acoustic Grand Piano"};
  // The loop below indexes expected by the position in parts, so the sizes must agree before it
  // runs.
  ASSERT_EQ(parts.size(), expected.size()) << daw.dump();
  for (size_t i = 0; i < parts.size(); ++i)
    EXPECT_NE(parts[i].find(expected[i]), std::string::npos) << parts[i];
}

TEST_F(DawMidiTest, GmResetComesFirstAndTheSongASixteenthLater) {
  VortOutput({"convert", "LEAD.EX", "--midi", "daw", "--gm-reset", "-q"});
  EXPECT_EQ(MidiStructureProblem(Read("LEAD.MID")), "");
  std::vector<std::string> lines = Csv("LEAD.MID");
  std::vector<std::string> reset = OfKind(lines, "System_exclusive");
  ASSERT_EQ(reset.size(), 1u);
  // The five bytes are the General MIDI System On message with its closing 247. Searching
  // backwards from position 0 makes rfind a test for the start of the line.
  EXPECT_EQ(reset[0].rfind("1, 0, System_exclusive, 5, 126, 127, 9, 1, 247", 0),
            0u)
      << reset[0];
  // A quarter is 96 ticks, so 24 is a sixteenth. The first note and the first program change both
  // move there, leaving tick 0 to the reset.
  EXPECT_EQ(OfKind(lines, "Note_on_c")[0].rfind("2, 24, ", 0), 0u);
  EXPECT_EQ(OfKind(lines, "Program_c")[0].rfind("2, 24, ", 0), 0u);
}

}  // namespace
}  // namespace vortan::test
