/*
 * Builds the score as one string from top to bottom: the document head, the part list, then the
 * measures. A MeasureWriter appends each measure to the string its caller holds. Within a measure,
 * attribute changes come first; then the offsets are walked in order, and the marks and chords of
 * an offset go out just before the note or rest that starts there. That order is what places them,
 * since no offset is written. What changed since the last measure is found by comparing with the
 * previous measure in the sheet, so the writer remembers nothing between calls.
 */
#include "sheet/musicxml_writer.h"

#include <algorithm>
#include <array>
#include <set>

#include "inspect/shown_bytes.h"
#include "sheet/chord_symbols.h"

namespace vortan {
namespace {

// Ticks in a quarter note. Offsets from the measure start are divided by this to tell which
// triplet notes share a bracket.
constexpr int32_t kTripletBeat = 96;

// A note value of a whole number of divisions.
struct NoteValue {
  int32_t duration;
  const char* type;
  int dots;
};
// Must stay sorted from longest to shortest, because Rests takes the first entry that fits. The
// durations assume the 96 divisions per quarter that Attributes declares, so the two change
// together. A dot adds half: 72 is 48 + 24.
constexpr std::array<NoteValue, 12> kNoteValues = {{{384, "whole", 0},
                                                    {288, "half", 1},
                                                    {192, "half", 0},
                                                    {144, "quarter", 1},
                                                    {96, "quarter", 0},
                                                    {72, "eighth", 1},
                                                    {48, "eighth", 0},
                                                    {36, "16th", 1},
                                                    {24, "16th", 0},
                                                    {12, "32nd", 0},
                                                    {6, "64th", 0},
                                                    {3, "128th", 0}}};
// The written value of a triplet note: 3 in the time of 2.
const NoteValue kTripletEighth{32, "eighth", 0};
// Two thirds of the plain value: 96 x 2 / 3 = 64, as 48 x 2 / 3 = 32 for the eighth.
const NoteValue kTripletQuarter{64, "quarter", 0};

// Characters that XML 1.0 cannot carry (control codes) become U+FFFD.
std::string XmlText(const std::string& raw) {
  // Works byte by byte, taking each byte as one Latin-1 character, so text that is already UTF-8
  // would be encoded twice. Tab, line feed and carriage return are the control codes below 0x20
  // that XML allows, and they pass through.
  std::string text;
  for (unsigned char c : raw) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&apos;";
        break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
          text += "\xEF\xBF\xBD";
        else
          text += Latin1ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return text;
}

// The content goes in as it is, so that elements can be nested; free text has to go through
// XmlText first. The name is repeated in the closing tag and so cannot carry attributes.
std::string Element(const char* name, const std::string& content) {
  return std::string("<") + name + ">" + content + "</" + name + ">";
}
std::string Element(const char* name, long long value) {
  return Element(name, std::to_string(value));
}

// Looks for an exact match and returns null if there is none, for example for 240, which no single
// value fills. Triplet notes are matched only against 32 and 64. The pointer refers to a constant
// and stays valid.
const NoteValue* ValueOf(int32_t duration, bool triplet) {
  if (triplet) {
    if (duration == kTripletEighth.duration) return &kTripletEighth;
    if (duration == kTripletQuarter.duration) return &kTripletQuarter;
    return nullptr;
  }
  for (const NoteValue& value : kNoteValues)
    if (value.duration == duration) return &value;
  return nullptr;
}

// Holds references to the sheet and the output string, so both must outlive it. The choice of
// sharps or flats is made once from the sheet's key and serves chords and notes alike.
class MeasureWriter {
 public:
  MeasureWriter(const LeadSheet& sheet, std::string& out)
      : sheet_(sheet), accidentals_(AccidentalsOf(sheet.key)), out_(out) {}

  void Write(size_t index);

 private:
  void Attributes(size_t index);
  void Directions(const SheetMeasure& m, int32_t offset);
  void Harmony(const SheetChord& chord);
  void Note(const SheetNote& note, const SheetNote* previous,
            const SheetNote* next);
  void Rests(int32_t duration);
  void Line(const std::string& text) { out_ += "      " + text + "\n"; }

  const LeadSheet& sheet_;
  Accidentals accidentals_;
  std::string& out_;
};

void MeasureWriter::Write(size_t index) {
  const SheetMeasure& m = sheet_.measures[index];
  out_ += "    <measure number=\"" + std::to_string(index + 1) + "\">\n";
  Attributes(index);
  // Where a chord or tempo stands, the line of notes or rests is cut.
  std::set<int32_t> anchors = {0};
  // The set sorts the offsets and merges equal ones, so a chord and a tempo at the same place cut
  // only once. With a length of 384 and a chord at 192, the anchors 0 and 192 give two half rests.
  for (const SheetChord& c : m.chords) anchors.insert(c.offset);
  for (const SheetTempo& t : m.tempos) anchors.insert(t.offset);
  if (m.melody.empty()) {
    for (auto a = anchors.begin(); a != anchors.end(); ++a) {
      Directions(m, *a);
      auto next = std::next(a);
      int32_t end = next == anchors.end() ? m.length : *next;
      Rests(std::max(end - *a, 0));
    }
  } else {
    // Chords and tempos are looked up only at offsets where a note or rest starts, so the melody
    // must already be cut at each of them; one lying inside a note would not be written.
    for (size_t i = 0; i < m.melody.size(); ++i) {
      Directions(m, m.melody[i].offset);
      Note(m.melody[i], i > 0 ? &m.melody[i - 1] : nullptr,
           i + 1 < m.melody.size() ? &m.melody[i + 1] : nullptr);
    }
  }
  out_ += "    </measure>\n";
}

void MeasureWriter::Attributes(size_t index) {
  const SheetMeasure& m = sheet_.measures[index];
  const SheetMeasure* before = index ? &sheet_.measures[index - 1] : nullptr;
  // The pieces are added in the order the MusicXML schema requires: divisions, key, time, clef,
  // measure-style. The first measure has no predecessor and states everything; later ones state
  // only a changed time signature or a switch of slash notation.
  std::string attributes;
  if (!before) {
    attributes += Element("divisions", 96);
    attributes += "<key>" + Element("fifths", KeyFifths(sheet_.key)) +
                  Element("mode", sheet_.key.minor ? "minor" : "major") +
                  "</key>";
  }
  if (!before || before->numerator != m.numerator ||
      before->denominator != m.denominator)
    attributes += "<time>" + Element("beats", m.numerator) +
                  Element("beat-type", m.denominator) + "</time>";
  if (!before) attributes += "<clef><sign>G</sign><line>2</line></clef>";
  bool slashes = m.melody.empty();
  // False for the first measure, so a sheet that opens without melody starts its slashes there. A
  // run of such measures gets one start, and the next measure with melody gets the stop.
  bool slashesBefore = before && before->melody.empty();
  if (slashes && !slashesBefore)
    attributes +=
        "<measure-style><slash type=\"start\" use-stems=\"no\"/>"
        "</measure-style>";
  if (!slashes && slashesBefore)
    attributes += "<measure-style><slash type=\"stop\"/></measure-style>";
  if (!attributes.empty()) Line(Element("attributes", attributes));
}

// Must be called before the note or rest at this offset is written. The tempo is given twice:
// metronome is the printed mark, sound is what playback follows.
void MeasureWriter::Directions(const SheetMeasure& m, int32_t offset) {
  if (offset == 0 && m.rehearsal)
    Line("<direction placement=\"above\"><direction-type>" +
         Element("rehearsal", XmlText(*m.rehearsal)) +
         "</direction-type></direction>");
  for (const SheetTempo& t : m.tempos)
    if (t.offset == offset)
      Line("<direction placement=\"above\"><direction-type><metronome>" +
           Element("beat-unit", "quarter") + Element("per-minute", t.bpm) +
           "</metronome></direction-type><sound tempo=\"" +
           std::to_string(t.bpm) + "\"/></direction>");
  for (const SheetChord& c : m.chords)
    if (c.offset == offset) Harmony(c);
}

std::string Step(const char* element, uint8_t pitchClass,
                 Accidentals accidentals) {
  // Spell wraps the pitch class into 0-11, so the step is a real letter even for 12-15. Root 13 in
  // a flat key is written as D with alter -1, while the text attribute shows "?13".
  SpelledPitch pitch = Spell(pitchClass, accidentals);
  std::string name = element;
  // A pitch class outside 0-11 is shown as the chart shows it.
  std::string text =
      pitchClass < 12
          ? std::string()
          : " text=\"" + SpelledName(pitchClass, accidentals) + "\"";
  std::string step = "<" + name + "-step" + text + ">" +
                     std::string(1, pitch.step) + "</" + name + "-step>";
  if (pitch.alter != 0) step += Element((name + "-alter").c_str(), pitch.alter);
  return step;
}

void MeasureWriter::Harmony(const SheetChord& chord) {
  // The schema fixes the order root, kind, bass, degree. The symbol's kind and text are inserted
  // without escaping, so the chord table must hold strings that are valid in XML.
  const ChordSymbol& symbol = ChordSymbolOf(chord.chordType);
  std::string h = "<harmony print-frame=\"no\">";
  h += Element("root", Step("root", chord.root, accidentals_));
  h += std::string("<kind text=\"") + symbol.text + "\"" +
       (symbol.parenthesesDegrees ? " parentheses-degrees=\"yes\"" : "") + ">" +
       symbol.kind + "</kind>";
  if (chord.bass) h += Element("bass", Step("bass", *chord.bass, accidentals_));
  if (symbol.degree)
    h += "<degree>" + Element("degree-value", symbol.degree->value) +
         Element("degree-alter", symbol.degree->alter) +
         Element("degree-type", symbol.degree->add ? "add" : "alter") +
         "</degree>";
  Line(h + "</harmony>");
}

void MeasureWriter::Note(const SheetNote& note, const SheetNote* previous,
                         const SheetNote* next) {
  // The children follow the schema's sequence: pitch or rest, duration, tie, voice, type, dots,
  // time-modification, notations. Notations are therefore collected apart and added last.
  std::string n = "<note>";
  if (note.pitch) {
    SpelledPitch pitch = Spell(*note.pitch % 12, accidentals_);
    n += "<pitch>" + Element("step", std::string(1, pitch.step));
    if (pitch.alter != 0) n += Element("alter", pitch.alter);
    // MIDI note 60 gives 60 / 12 - 1 = 4, middle C as C4. This holds for altered notes too,
    // because neither spelling table names a pitch across the octave line, as Cb or B# would.
    n += Element("octave", *note.pitch / 12 - 1) + "</pitch>";
  } else {
    n += "<rest/>";
  }
  n += Element("duration", note.duration);
  // The tie elements concern the sound; the tied elements below draw the curve. A note in the
  // middle of a chain carries both stop and start.
  if (note.tieFromPrevious) n += "<tie type=\"stop\"/>";
  if (note.tieToNext) n += "<tie type=\"start\"/>";
  n += Element("voice", 1);
  // A duration without a named value leaves out the type, but its duration element still counts
  // towards the measure.
  if (const NoteValue* value = ValueOf(note.duration, note.triplet)) {
    n += Element("type", value->type);
    for (int i = 0; i < value->dots; ++i) n += "<dot/>";
  }
  std::string notations;
  if (note.tieFromPrevious) notations += "<tied type=\"stop\"/>";
  if (note.tieToNext) notations += "<tied type=\"start\"/>";
  if (note.triplet) {
    n += "<time-modification><actual-notes>3</actual-notes>"
         "<normal-notes>2</normal-notes></time-modification>";
    // The bracket spans the triplet notes of one beat.
    int32_t beat = note.offset / kTripletBeat;
    // Triplets at 96, 128 and 160 all fall in beat 1, so the first opens the bracket and the last
    // closes it. The neighbour is null at the ends of the measure, which also opens or closes it.
    auto inBeat = [&](const SheetNote* other) {
      return other && other->triplet && other->offset / kTripletBeat == beat;
    };
    if (!inBeat(previous)) notations += "<tuplet type=\"start\"/>";
    if (!inBeat(next)) notations += "<tuplet type=\"stop\"/>";
  }
  if (!notations.empty()) n += Element("notations", notations);
  Line(n + "</note>");
}

// A rest of any length, as rests of named values, longest first.
void MeasureWriter::Rests(int32_t duration) {
  // Takes the longest value that fits until nothing is left: 240 becomes a half (192) and an
  // eighth (48). A remainder below 3 fits no value and goes out once as a bare duration, which
  // ends the loop. Zero or less writes nothing.
  while (duration > 0) {
    const NoteValue* value = nullptr;
    for (const NoteValue& v : kNoteValues)
      if (v.duration <= duration) {
        value = &v;
        break;
      }
    int32_t piece = value ? value->duration : duration;
    std::string n =
        "<note><rest/>" + Element("duration", piece) + Element("voice", 1);
    if (value) {
      n += Element("type", value->type);
      for (int i = 0; i < value->dots; ++i) n += "<dot/>";
    }
    Line(n + "</note>");
    duration -= piece;
  }
}

}  // namespace

std::string LeadSheetMusicXml(const LeadSheet& sheet) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 "
      "Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"4.0\">\n";
  // Escaped once here, as Element does not escape, and used for both title elements.
  std::string title = XmlText(sheet.title);
  out += "  <work>" + Element("work-title", title) + "</work>\n";
  out += "  " + Element("movement-title", title) + "\n";
  out += "  <identification><encoding>" + Element("software", "vort") +
         "</encoding></identification>\n";
  std::string part = sheet.hasMelody ? "Melody" : "Lead sheet";
  // The ids tie the document together: P1 must match the part element below, and P1-I1 links the
  // MIDI settings to the instrument.
  out += "  <part-list>\n    <score-part id=\"P1\">" +
         Element("part-name", part) + "<score-instrument id=\"P1-I1\">" +
         Element("instrument-name", part) +
         "</score-instrument><midi-instrument id=\"P1-I1\">" +
         Element("midi-channel", 1) + Element("midi-program", 1) +
         "</midi-instrument></score-part>\n  </part-list>\n";
  out += "  <part id=\"P1\">\n";
  // Appends straight to out, so the measures land between the part tags only if the calls stay
  // between these two lines.
  MeasureWriter writer(sheet, out);
  for (size_t i = 0; i < sheet.measures.size(); ++i) writer.Write(i);
  out += "  </part>\n</score-partwise>\n";
  return out;
}

}  // namespace vortan
