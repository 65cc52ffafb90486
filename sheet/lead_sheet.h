#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspect/capture_info.h"
#include "sheet/pitch_spelling.h"

namespace vortan {

// A song as a lead sheet: the chord chart of the look inside in play order
// (repeats unrolled), with its tempos, time signatures and pattern starts,
// and optionally one recorded track as the melody. Times within a measure
// are ticks from its start (96 per quarter note). The writers for
// MusicXML, ChordPro and iReal Pro render this one model.

struct SheetChord {
  int32_t offset = 0;  // an eighth-note slot: (slot - 1) x 48
  uint8_t root = 0;    // pitch class; 12-15 where the chart has them
  uint8_t chordType = 0;
  std::optional<uint8_t> bass;
};

struct SheetTempo {
  int32_t offset = 0;  // a beat: (beat - 1) x 96
  int bpm = 0;
};

// A note or rest of the melody; a measure's notes follow one another
// without gaps and fill it.
struct SheetNote {
  int32_t offset = 0;
  int32_t duration = 0;
  std::optional<uint8_t> pitch;  // nullopt: a rest
  bool tieToNext = false;        // goes on in the next note
  bool tieFromPrevious = false;  // goes on from the previous note
  bool triplet = false;          // an eighth or quarter of a triplet
};

struct SheetMeasure {
  int number = 0;  // 1-based play position
  int numerator = 4;
  int denominator = 4;
  int32_t length = 384;
  // Where a pattern starts: section, pattern number and name, as raw bytes
  // (the pattern name is the library's).
  std::optional<std::string> rehearsal;
  std::string section;  // the section that starts here, "" for none
  std::vector<SheetChord> chords;
  std::vector<SheetTempo> tempos;
  std::vector<SheetNote> melody;  // empty: slash notation
};

struct LeadSheet {
  std::string title;  // the song name's raw bytes, trailing blanks cut
  int tempo = 0;      // the song header's tempo
  Key key;
  std::vector<SheetMeasure> measures;
  bool hasChords = false;  // the song has a backing track
  bool hasMelody = false;
};

struct SheetRequest {
  // The MIDI track number of the recorded track to write as the melody
  // (as vort info lists them: 2 for the first); nullopt for none.
  std::optional<int> melodyTrack;
  int transpose = 0;  // semitones, any sign
};

// The lead sheet of a song. Throws VortanError (1) when the melody track
// is not one of the song's recorded tracks.
LeadSheet MakeLeadSheet(const SongInfo& song, const SheetRequest& request);

// "Normal 3 BALLAD-1" for a measure that names its pattern: the section,
// the pattern number and, when the library has it, the pattern's name
// (raw bytes, trailing blanks cut).
std::string PatternStartText(const MeasureInfo& measure);

// The chord as the chart names it ("Am7/G"), its root and bass spelled for
// the key.
std::string ChordText(const SheetChord& chord, Accidentals accidentals);

// The key the song is heard in: the root of its last chord, minor when that
// chord is; C major for a song without chords.
Key SongKey(const std::vector<SheetMeasure>& measures);

}  // namespace vortan
