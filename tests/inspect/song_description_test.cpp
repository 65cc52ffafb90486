// What a conversion made of a song, described as the look inside describes
// the same capture.

#include "inspect/song_description.h"

#include <gtest/gtest.h>

#include "convert/convert_capture.h"
#include "inspect/song_summary.h"
#include "tests/support/conversion_check.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/sample_song.h"

namespace vortan {
namespace {

TEST(DescribeConvertedSong, GivesTheFiguresOfTheLookInside) {
  test::InMemoryFileSystem fs;
  fs.Put("SONG.EX", test::SampleSongCapture());
  for (const auto& [name, bytes] : test::SampleLibraries()) fs.Put(name, bytes);
  // Taken before the conversion runs, so these figures come from the capture and the libraries
  // alone and not from anything the conversion may leave in the file system.
  const SongInfo inside = InspectCapture(fs, "SONG.EX", "").song;
  test::RecordingConsole console;
  ConversionReport report =
      ConvertCaptureAndReport({.baseName = "SONG"}, console, fs);
  // Has to stop the test on failure, since the next line dereferences the song.
  ASSERT_EQ(report.result, ConversionResult::kConverted);
  const SongInfo made = DescribeConvertedSong(*report.song);

  EXPECT_EQ(made.name, inside.name);
  EXPECT_EQ(made.tempo, inside.tempo);
  // The loop indexes both lists by the length of one, so unequal lengths must end the test here.
  ASSERT_EQ(made.tracks.size(), inside.tracks.size());
  for (size_t t = 0; t < made.tracks.size(); ++t)
    EXPECT_EQ(made.tracks[t].endTick, inside.tracks[t].endTick) << t;
  ASSERT_TRUE(made.backing && inside.backing);
  EXPECT_EQ(made.backing->libraryFound, inside.backing->libraryFound);
  ASSERT_EQ(made.backing->measures.size(), inside.backing->measures.size());
  for (size_t m = 0; m < made.backing->measures.size(); ++m) {
    const MeasureInfo& a = made.backing->measures[m];
    const MeasureInfo& b = inside.backing->measures[m];
    EXPECT_EQ(a.playingSection, b.playingSection) << m;
    EXPECT_EQ(a.lengthTicks, b.lengthTicks) << m;
    // Chords and tempo changes are compared by count; the tempo values also enter the durations
    // compared below.
    EXPECT_EQ(a.chords.size(), b.chords.size()) << m;
    EXPECT_EQ(a.tempos.size(), b.tempos.size()) << m;
  }
  EXPECT_EQ(MidiTrackCount(made), MidiTrackCount(inside));
  EXPECT_EQ(MeasureCount(made), MeasureCount(inside));
  EXPECT_EQ(DurationSeconds(made), DurationSeconds(inside));
  EXPECT_EQ(MissingLibraries(made), MissingLibraries(inside));
  // Two empty lists would pass the comparison above, so the sample must play a section whose
  // library is absent.
  EXPECT_FALSE(MissingLibraries(made).empty());
}

}  // namespace
}  // namespace vortan
