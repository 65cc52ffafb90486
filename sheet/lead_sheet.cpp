/*
 * Builds the LeadSheet model from a song's info. Measures come from the backing track's chart, or
 * are plain 4/4 ones when it gives none; a requested melody is then transposed, quantised against
 * those measures and stored in them. The key is worked out last, from the finished measures.
 * Chords and melody move by the same transpose, while the tempos stay as they are.
 */
#include "sheet/lead_sheet.h"

#include <algorithm>

#include "accomp/pattern_library.h"
#include "inspect/song_summary.h"
#include "io/vortan_error.h"
#include "sheet/melody.h"
#include "track/chord_mapping.h"

namespace vortan {
namespace {

constexpr int32_t kEighth = 48;
constexpr int32_t kBeat = 96;
constexpr int32_t kPlainMeasure = 384;

// Chord types that sound minor: m7(11), m, m6, m7, mM7, m9, m add9.
bool IsMinor(uint8_t chordType) {
  switch (chordType) {
    case 3:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

std::string Trimmed(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

SheetMeasure ChartMeasure(const MeasureInfo& m, int transpose) {
  SheetMeasure measure;
  measure.number = m.measure;
  measure.numerator = m.numerator;
  measure.denominator = m.denominator;
  measure.length = std::max<int32_t>(m.lengthTicks, 0);
  if (m.section) {
    measure.rehearsal = PatternStartText(m);
    measure.section = std::string(SectionName(*m.section));
  }
  // In a measure of 336 ticks the last eighth starts at 335 / 48 * 48 = 288, so slot 8, which
  // would be at 336, moves to 288. A measure of length 0 puts its chords at 0.
  for (const ChordInfo& c : m.chords) {
    SheetChord chord;
    // A slot past the measure's end (which odd time signatures allow)
    // stands on its last eighth.
    chord.offset =
        std::min((c.slot - 1) * kEighth,
                 std::max(measure.length - 1, 0) / kEighth * kEighth);
    chord.root =
        TransposePitchClass(static_cast<uint8_t>(c.chord.root), transpose);
    chord.chordType = static_cast<uint8_t>(c.chord.type);
    if (c.chord.bass != PitchClass::kNone)
      chord.bass =
          TransposePitchClass(static_cast<uint8_t>(c.chord.bass), transpose);
    measure.chords.push_back(chord);
  }
  // Two slots make a beat and the division drops the half: slots 3 and 4 both give offset 96.
  for (const TempoInfo& t : m.tempos)
    measure.tempos.push_back({(t.slot - 1) / 2 * kBeat, t.bpm});
  return measure;
}

// The measures of the plain conductor track: 4/4 up to the last note, at
// least one, the song's tempo at the first.
std::vector<SheetMeasure> PlainMeasures(const SongInfo& song) {
  // At least one measure must exist, as measures[0] is used below and AddMelody reads the last
  // one.
  std::vector<SheetMeasure> measures(std::max(MeasureCount(song), 1));
  for (size_t i = 0; i < measures.size(); ++i)
    measures[i].number = static_cast<int>(i) + 1;
  if (song.tempo != 0) measures[0].tempos.push_back({0, song.tempo});
  return measures;
}

const RecordedTrackInfo& MelodyTrack(const SongInfo& song, int track) {
  for (const RecordedTrackInfo& t : song.tracks)
    if (t.track == track) return t;
  std::string tracks;
  for (const RecordedTrackInfo& t : song.tracks)
    tracks += (tracks.empty() ? "" : ", ") + std::to_string(t.track);
  throw VortanError(kGeneralFailure,
                    "no recorded track " + std::to_string(track) +
                        (tracks.empty() ? " (the song has none)"
                                        : " (the song's are " + tracks + ")"));
}

// The melody moved by semitones, each note kept within 0-127 by octaves.
std::vector<NoteInfo> Transposed(std::vector<NoteInfo> notes, int semitones) {
  for (NoteInfo& note : notes) {
    // Held as int so that a sum outside 0-127 shows before it is narrowed: 125 up 5 is 130, which
    // comes back as 118.
    int pitch = note.pitch + semitones;
    while (pitch < 0) pitch += 12;
    while (pitch > 127) pitch -= 12;
    note.pitch = static_cast<uint8_t>(pitch);
  }
  return notes;
}

void AddMelody(LeadSheet& sheet, const std::vector<NoteInfo>& notes) {
  int64_t end = 0;
  for (const NoteInfo& note : notes)
    end = std::max<int64_t>(end, int64_t{note.tick} + note.duration);
  int64_t length = 0;
  for (const SheetMeasure& m : sheet.measures) length += m.length;
  // Notes after the chart's end get measures of the last time signature.
  while (length < end) {
    SheetMeasure more;
    // This reference is read only before the push_back below, which may move the measures and
    // leave it dangling.
    const SheetMeasure& last = sheet.measures.back();
    more.number = last.number + 1;
    more.numerator = last.numerator;
    more.denominator = last.denominator;
    // A last measure of length 0 would never bring length up to end, and the loop would not stop;
    // a plain 4/4 measure is added instead.
    more.length = last.length > 0 ? last.length : kPlainMeasure;
    length += more.length;
    sheet.measures.push_back(more);
  }
  std::vector<MelodyMeasure> measures;
  for (const SheetMeasure& m : sheet.measures) {
    // Chord and tempo offsets go in as cuts: QuantiseMelody starts a new note there, tied if the
    // old one is held, and keeps triplets out of a beat with a cut inside it.
    MelodyMeasure melody{m.length, {}};
    for (const SheetChord& c : m.chords) melody.cuts.push_back(c.offset);
    for (const SheetTempo& t : m.tempos) melody.cuts.push_back(t.offset);
    measures.push_back(melody);
  }
  // One line comes back per measure, in the same order, so index i pairs them.
  std::vector<std::vector<SheetNote>> lines = QuantiseMelody(notes, measures);
  for (size_t i = 0; i < sheet.measures.size(); ++i) {
    bool sounds = std::any_of(lines[i].begin(), lines[i].end(),
                              [](const SheetNote& n) { return n.pitch; });
    // A measure without a note of the melody stays in slashes.
    if (sounds) sheet.measures[i].melody = std::move(lines[i]);
  }
  sheet.hasMelody = true;
}

}  // namespace

std::string PatternStartText(const MeasureInfo& m) {
  // The measure must have a section: it is read here unchecked, and callers test m.section first.
  std::string text(SectionName(*m.section));
  if (text.empty())
    text = "section " + std::to_string(SectionIndex(*m.section));
  if (m.pattern) text.append(" ").append(std::to_string(*m.pattern));
  if (m.patternName && !Trimmed(*m.patternName).empty())
    text.append(" ").append(Trimmed(*m.patternName));
  return text;
}

std::string ChordText(const SheetChord& chord, Accidentals accidentals) {
  std::string text = SpelledName(chord.root, accidentals) +
                     ChordTypeName(static_cast<ChordType>(chord.chordType));
  if (chord.bass)
    text.append("/").append(SpelledName(*chord.bass, accidentals));
  return text;
}

Key SongKey(const std::vector<SheetMeasure>& measures) {
  // Searches from the end and passes over roots 12-15, which have no pitch to be a tonic: a chart
  // ending in Dm7 and then a chord of root 13 is in D minor.
  for (auto m = measures.rbegin(); m != measures.rend(); ++m)
    for (auto c = m->chords.rbegin(); c != m->chords.rend(); ++c)
      if (c->root < 12) return Key{c->root, IsMinor(c->chordType)};
  return Key{};
}

LeadSheet MakeLeadSheet(const SongInfo& song, const SheetRequest& request) {
  LeadSheet sheet;
  sheet.title = Trimmed(song.name);
  sheet.tempo = song.tempo;
  sheet.hasChords = song.backing.has_value();
  if (song.backing) {
    for (const MeasureInfo& m : song.backing->measures)
      sheet.measures.push_back(ChartMeasure(m, request.transpose));
  }
  // Covers a backing track without measures as well as a song without one; hasChords still tells
  // them apart.
  if (sheet.measures.empty()) sheet.measures = PlainMeasures(song);
  if (request.melodyTrack) {
    const RecordedTrackInfo& track = MelodyTrack(song, *request.melodyTrack);
    AddMelody(sheet, Transposed(track.noteList, request.transpose));
  }
  // The chords are already transposed here, so the key moves with them: a last chord of Am taken
  // up 3 gives C minor.
  sheet.key = SongKey(sheet.measures);
  return sheet;
}

}  // namespace vortan
