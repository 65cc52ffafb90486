// The look inside captures and libraries, on files in memory.

#include <gtest/gtest.h>

#include "inspect/capture_info.h"
#include "io/vortan_error.h"
#include "tests/support/hex_text.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/sample_song.h"

namespace vortan {
namespace {

using test::InMemoryFileSystem;

// A measure reduced to plain numbers, so that expected tables stay short and compare as a whole.
// The pattern name is left out and has to be checked separately.
struct MeasureRow {
  std::optional<int> section;  // section kinds by code
  std::optional<uint8_t> pattern;
  int playingSection;
  int numerator;
  int denominator;

  bool operator==(const MeasureRow&) const = default;
};

std::vector<MeasureRow> Rows(const BackingInfo& backing) {
  std::vector<MeasureRow> rows;
  for (const MeasureInfo& m : backing.measures)
    rows.push_back({m.section ? std::optional<int>(SectionIndex(*m.section))
                              : std::nullopt,
                    m.pattern, static_cast<int>(SectionIndex(m.playingSection)),
                    m.numerator, m.denominator});
  return rows;
}

// Returns 0 when the inspection succeeds. An exception of another type is not caught and fails the
// test.
int ErrorNumber(InMemoryFileSystem& fs, const std::string& file) {
  try {
    InspectCapture(fs, file, "");
  } catch (const VortanError& error) {
    return error.number();
  }
  return 0;
}

// Inspects a song together with its libraries, found under the folder prefix given last. The
// snapshots taken before and after must be equal, so the inspection may neither add nor change a
// file.
TEST(InspectCaptureTest, DescribesTheSampleSongWithoutWritingAFile) {
  InMemoryFileSystem fs;
  fs.Put("songs/SONG.EX", test::SampleSongCapture());
  for (const auto& [name, bytes] : test::SampleLibraries())
    fs.Put("songs/" + name, bytes);
  auto before = fs.Snapshot();

  CaptureInfo info = InspectCapture(fs, "songs/SONG.EX", "songs/");

  EXPECT_EQ(fs.Snapshot(), before);
  ASSERT_EQ(info.kind, CaptureKind::kSong);
  const SongInfo& song = info.song;
  EXPECT_EQ(song.name, "ROBUST 1");
  EXPECT_EQ(song.tempo, 120);
  ASSERT_EQ(song.tracks.size(), 2u);
  // Set-up events (channel, program, volume, pan) count as events.
  EXPECT_EQ(song.tracks[0].track, 2);
  EXPECT_EQ(song.tracks[0].channel, 1);
  EXPECT_EQ(song.tracks[0].notes, 42);
  // 4 set-up events, 3 others and 42 notes make 49; a note counts once, not as an on and an off.
  EXPECT_EQ(song.tracks[0].events, 4 + 3 + 42);
  EXPECT_EQ(song.tracks[0].endTick, 2192);
  EXPECT_EQ(song.tracks[1].track, 3);
  EXPECT_EQ(song.tracks[1].channel, 2);
  EXPECT_EQ(song.tracks[1].program, 25);
  EXPECT_EQ(song.tracks[1].notes, 3);

  ASSERT_TRUE(song.backing);
  // Indexed by the same section codes as the rows below: libraries exist for codes 1, 3 and 5. The
  // measure with code 2 is listed all the same, but has no pattern name.
  std::array<bool, kSectionKindCount> found{false, true, false, true,
                                            false, true, false};
  EXPECT_EQ(song.backing->libraryFound, found);
  // The repeat plays measures 1-2 twice; Fill1 leads to Vari, whose
  // library is missing.
  std::vector<MeasureRow> expected = {
      {1, 0, 1, 4, 4}, {1, 1, 1, 3, 4}, {1, 0, 1, 4, 4}, {1, 1, 1, 3, 4},
      {3, 0, 3, 4, 4}, {2, 0, 2, 4, 4}, {5, 0, 5, 4, 4}};
  EXPECT_EQ(Rows(*song.backing), expected);
  EXPECT_EQ(song.backing->measures[0].patternName, "NORMAL-0");
  EXPECT_EQ(song.backing->measures[5].patternName, std::nullopt);
}

TEST(InspectCaptureTest, ASongWithoutBackingTrackHasNone) {
  InMemoryFileSystem fs;
  test::SongCapture song;
  // C5 is a note of 5 ticks. It starts at 0, so the end tick of 5 counts the note's duration and
  // not just its start.
  song.image = test::HexBytes("F0 00 C5 3C 64 F2");
  fs.Put("plain.EX", song.Bytes());
  CaptureInfo info = InspectCapture(fs, "plain.EX", "");
  EXPECT_FALSE(info.song.backing);
  ASSERT_EQ(info.song.tracks.size(), 1u);
  EXPECT_EQ(info.song.tracks[0].notes, 1);
  EXPECT_EQ(info.song.tracks[0].endTick, 5);
}

// The sixteenth byte tells the kind. Ten bytes do not reach it, and X is no known kind however
// much follows: both are general failures. With Q there the file is taken for a song, and the
// missing song header is then a read failure.
TEST(InspectCaptureTest, FailuresCarryTheErrorNumber) {
  InMemoryFileSystem fs;
  fs.Put("short.EX", std::string(10, 'Q'));
  fs.Put("header.EX", std::string(15, '\0') + "Q");
  fs.Put("other.EX", std::string(15, '\0') + "X" + std::string(100, '\0'));
  EXPECT_EQ(ErrorNumber(fs, "missing.EX"), kFileNotFound);
  EXPECT_EQ(ErrorNumber(fs, "header.EX"), kReadFailure);
  EXPECT_EQ(ErrorNumber(fs, "short.EX"), kGeneralFailure);
  EXPECT_EQ(ErrorNumber(fs, "other.EX"), kGeneralFailure);
}

// Shared by the library and the capture of the same patterns, which must be described alike. An
// empty optional marks a part that is absent, which is not the same as a part with 0 events. The
// size is asserted first because the lines after it index the list.
void ExpectSampleNormalPatterns(const std::vector<PatternInfo>& patterns) {
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0].number, 0);
  EXPECT_EQ(patterns[0].name, "NORMAL-0");
  EXPECT_EQ(patterns[0].numerator, 4);
  EXPECT_EQ(patterns[0].denominator, 4);
  EXPECT_EQ(patterns[0].bars, 1);
  EXPECT_EQ(patterns[0].partEvents,
            (std::array<std::optional<int>, 4>{6, std::nullopt, 4, 6}));
  EXPECT_EQ(patterns[1].name, "WALTZ  1");
  EXPECT_EQ(patterns[1].numerator, 3);
  EXPECT_EQ(patterns[1].bars, 2);
  EXPECT_EQ(patterns[1].partEvents,
            (std::array<std::optional<int>, 4>{2, 6, 4, std::nullopt}));
}

TEST(InspectLibraryTest, ListsThePatternsOfALibraryAndOfItsCapture) {
  InMemoryFileSystem fs;
  auto patterns = test::SamplePatterns("Normal");
  fs.Put("Normal.$LB", test::PatternLibraryBytes(patterns));
  fs.Put("Normal.EX", test::PatternCapture(test::PatternDump(patterns)));
  auto before = fs.Snapshot();

  LibraryInfo library = InspectLibrary(fs, "Normal.$LB");
  // An absent part adds nothing to the length: the first pattern has three parts, 23 + 28 + 23 +
  // 25 = 99 bytes, and the second 23 + 11 + 28 + 23 = 85.
  ExpectSampleNormalPatterns(library.patterns);
  // 23 record bytes, then the event data of the present parts.
  EXPECT_EQ(library.patterns[0].length, 23 + 28 + 23 + 25);
  EXPECT_EQ(library.patterns[1].length, 23 + 11 + 28 + 23);

  CaptureInfo capture = InspectCapture(fs, "Normal.EX", "");
  EXPECT_EQ(capture.kind, CaptureKind::kAllPatterns);
  ExpectSampleNormalPatterns(capture.patterns);
  EXPECT_EQ(fs.Snapshot(), before);
}

// Tries two cut lengths, since a library can end too early at different stages of reading; both
// must give the same error number.
TEST(InspectLibraryTest, ALibraryCutShortIsAReadFailure) {
  InMemoryFileSystem fs;
  std::string library =
      test::PatternLibraryBytes(test::SamplePatterns("Normal"));
  fs.Put("index.$LB", library.substr(0, 300));
  fs.Put("record.$LB", library.substr(0, 620));
  for (const char* name : {"index.$LB", "record.$LB"}) {
    try {
      InspectLibrary(fs, name);
      // Reached only if the call does not throw; without it a cut library that was accepted would
      // pass unnoticed.
      ADD_FAILURE() << name;
    } catch (const VortanError& error) {
      EXPECT_EQ(error.number(), kReadFailure) << name;
    }
  }
}

}  // namespace
}  // namespace vortan
