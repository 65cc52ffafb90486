/*
 * Walks the backing track's measures once, summing their lengths to place each mark in ticks from
 * the song's start.
 */
#include "sheet/daw_marks.h"

#include "inspect/info_text.h"
#include "sheet/lead_sheet.h"

namespace vortan {

DawMarks DawMarksOf(const SongInfo& song, bool gmReset) {
  DawMarks marks;
  marks.gmReset = gmReset;
  if (!song.backing) return marks;
  int32_t start = 0;
  for (const MeasureInfo& m : song.backing->measures) {
    if (m.section) marks.markers.push_back({start, PatternStartText(m)});
    // Slots count eighths from 1: slot 3 falls 96 ticks in.
    for (const ChordInfo& chord : m.chords)
      marks.chords.push_back({start + (chord.slot - 1) * 48, ChordName(chord)});
    start += m.lengthTicks;
  }
  return marks;
}

}  // namespace vortan
