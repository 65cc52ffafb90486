/*
 * Checks the figures worked out from a song description, and their text forms, on songs put
 * together by hand. Measure() builds the measures that the duration and missing-library tests
 * place in a song's backing. Lengths are in ticks, 96 to a beat, so a 4/4 measure is 384 and a 3/4
 * measure 288.
 */
#include "inspect/song_summary.h"

#include <gtest/gtest.h>

#include "inspect/info_text.h"
#include "tests/support/chords.h"

namespace vortan::test {
namespace {

// With no tempos given, the measure goes on at whatever tempo was in force before it.
MeasureInfo Measure(int position, SectionKind playing, int32_t length,
                    std::vector<TempoInfo> tempos = {}) {
  MeasureInfo m;
  m.measure = position;
  m.playingSection = playing;
  m.lengthTicks = length;
  m.tempos = std::move(tempos);
  return m;
}

TEST(SongSummaryTest, DurationFollowsTheTempoChangesToTheLaterEnd) {
  SongInfo song;
  song.tempo = 120;
  song.tracks = {RecordedTrackInfo{2, 1, 0, 1, 5, 96 * 6, {}}};
  // Without backing track: 6 beats at the header tempo, 2 measures of 4/4.
  EXPECT_DOUBLE_EQ(DurationSeconds(song), 3.0);
  // The track ends at tick 576, one and a half measures of 384, and the started measure counts.
  EXPECT_EQ(MeasureCount(song), 2);
  EXPECT_EQ(MidiTrackCount(song), 2);

  song.backing.emplace();
  // 4/4 at 120 from beat 1, 60 from beat 3; then a 3/4 measure at 60.
  song.backing->measures = {
      Measure(1, SectionKind::kNormal, 384, {{1, 120}, {5, 60}}),
      Measure(2, SectionKind::kNormal, 288)};
  // Tempo positions count half beats from 1, so 5 is beat 3. Two beats at 120 take 1 s, two at 60
  // take 2 s, and the next measure's three beats, still at 60, take 3 s.
  EXPECT_DOUBLE_EQ(DurationSeconds(song), 1.0 + 2.0 + 3.0);
  EXPECT_EQ(MeasureCount(song), 2);
  EXPECT_EQ(MidiTrackCount(song), 6);

  // A recorded track that runs past the last measure adds its time.
  song.tracks[0].endTick = 384 + 288 + 96;
  // The track now ends at tick 768, 96 past the backing's 672: one more beat at 60.
  EXPECT_DOUBLE_EQ(DurationSeconds(song), 7.0);
}

TEST(SongSummaryTest, MissingLibrariesAreThoseOfPlayedSections) {
  SongInfo song;
  song.backing.emplace();
  // The two false entries belong to Fill1 and Vari.
  song.backing->libraryFound = {true, true, false, false, true, true, true};
  constexpr SectionKind kNormal = SectionKind::kNormal;
  constexpr SectionKind kFill1 = SectionKind::kFill1;
  song.backing->measures = {Measure(1, kNormal, 384), Measure(2, kFill1, 384),
                            Measure(3, kFill1, 384), Measure(4, kNormal, 384),
                            Measure(5, kFill1, 384)};
  // Vari is missing too, but the song never plays it.
  EXPECT_EQ(MissingLibraries(song), std::vector<SectionKind>{kFill1});
  EXPECT_EQ(MeasureRanges(MeasuresPlaying(song, kFill1)), "2-3, 5");
  // A song without backing plays no sections, so nothing can be missing.
  EXPECT_EQ(MissingLibraries(SongInfo()), std::vector<SectionKind>{});
}

TEST(SongSummaryTest, DurationsAndRangesRead) {
  // Seconds round to the nearest: 41.6 gives 42, while 3599.4 stays below the full hour.
  EXPECT_EQ(FormatDuration(41.6), "0:42");
  EXPECT_EQ(FormatDuration(3599.4), "59:59");
  EXPECT_EQ(FormatDuration(0), "0:00");
  EXPECT_EQ(MeasureRanges({}), "");
  EXPECT_EQ(MeasureRanges({1, 2, 3, 7, 9, 10}), "1-3, 7, 9-10");
}

TEST(SongSummaryTest, ChordNamesAndBeats) {
  // Roots and basses count semitones up from C, so 9 is A and 7 is G. Numbers past 11, such as 13
  // and 15, are shown as they are behind a question mark.
  EXPECT_EQ(ChordName({1, ChordOf(9, 8, 7), false}), "Am7/G");
  EXPECT_EQ(ChordName({1, ChordOf(0, 1), false}), "CM");
  EXPECT_EQ(ChordName({1, ChordOf(11, 25), false}), "B---");
  EXPECT_EQ(ChordName({1, ChordOf(13, 40, 15), false}), "?13---/?15");
  // Slot s falls on beat 1 + (s - 1) / 2, so slot 16 is 8.5.
  EXPECT_EQ(SlotBeat(1), "1");
  EXPECT_EQ(SlotBeat(2), "1.5");
  EXPECT_EQ(SlotBeat(16), "8.5");
}

}  // namespace
}  // namespace vortan::test
