/*
 * Translates the song header and the measure table of the conversion into the plain records that
 * the reports use. DescribeBackingTable goes through the measures in order and passes each
 * description on to the next, which is how the section and pattern in force carry forward.
 * DescribeConvertedSong takes the same steps for a finished conversion, but has no library to read
 * names from.
 */
#include "inspect/song_description.h"

#include "accomp/backing_track.h"

namespace vortan {
namespace {

// playing describes the measure before this one; for measure 1 it holds just the start section and
// pattern.
MeasureInfo DescribeMeasure(int position, const MeasureRecord& m,
                            PatternLibrary* library,
                            const MeasureInfo& playing) {
  MeasureInfo info;
  info.measure = position;
  if (m.section != SectionKind::kNone) info.section = m.section;
  if (m.pattern != kNoPattern) info.pattern = m.pattern;
  // Section and pattern carry over separately: a measure that sets only a section keeps the
  // pattern that was playing.
  info.playingSection = info.section.value_or(playing.playingSection);
  info.playingPattern = info.pattern.value_or(playing.playingPattern);
  // Only a measure that names both section and pattern itself gets a name, and HasPattern is asked
  // first so that ReadName is called just for patterns that are there.
  if (library && info.section && info.pattern &&
      library->HasPattern(*info.section, *info.pattern))
    info.patternName = library->ReadName(*info.section, *info.pattern);
  info.bar = m.barIndex;
  info.numerator = m.numerator;
  info.denominator = m.denominator;
  info.lengthTicks = MeasureLength(m);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const ChordSlot& chord = *m.Chord(slot);
    if (chord.chord.root == PitchClass::kNone) continue;
    info.chords.push_back(ChordInfo{slot, chord.chord, chord.anticipated});
  }
  // The beats the conductor track reads; 0 beats per minute is not written.
  for (int beat = 1; beat <= m.beatCount; ++beat) {
    // Slots are eighth notes, so beats 1, 2 and 3 are slots 1, 3 and 5. A tempo in an even slot is
    // not picked up.
    const TempoSlot* slot = m.Tempo(2 * beat - 1);
    if (slot && slot->tempo != kNoTempo && slot->tempo != 0)
      info.tempos.push_back(TempoInfo{2 * beat - 1, slot->tempo});
  }
  return info;
}

}  // namespace

SongInfo DescribeSongHeader(const SongHeader& header) {
  SongInfo song;
  song.name = header.SongName();
  song.tempo = header.Tempo();
  song.startSection = StartSection(header);
  song.startPattern = header.StartPattern();
  return song;
}

BackingInfo DescribeBackingTable(
    const SongHeader& header, const MeasureTable& table,
    const std::array<bool, kSectionKindCount>& librariesFound,
    PatternLibrary* library) {
  BackingInfo backing;
  backing.libraryFound = librariesFound;
  MeasureInfo playing;
  playing.playingSection = StartSection(header);
  playing.playingPattern = header.StartPattern();
  for (int i = 1; i <= table.count(); ++i) {
    // The new description is complete before it is assigned, so playing can be both argument and
    // target.
    playing = DescribeMeasure(i, table.Measure(i), library, playing);
    backing.measures.push_back(playing);
  }
  return backing;
}

SongInfo DescribeConvertedSong(const ConvertedSong& converted) {
  SongInfo song = DescribeSongHeader(converted.header);
  for (int32_t end : converted.recordedTrackEnds) {
    RecordedTrackInfo track;
    track.endTick = end;
    song.tracks.push_back(track);
  }
  if (converted.backing)
    song.backing =
        DescribeBackingTable(converted.header, converted.backing->table,
                             converted.backing->librariesFound, nullptr);
  return song;
}

}  // namespace vortan
