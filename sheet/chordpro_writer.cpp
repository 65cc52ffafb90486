/*
 * Renders a LeadSheet as ChordPro text: directives for the song first, then one pass over the
 * measures that opens and closes grid sections as it goes. An open flag, a count of the measures
 * on the current line and a pointer to the previous measure carry the state from one measure to
 * the next.
 */
#include "sheet/chordpro_writer.h"

#include "inspect/shown_bytes.h"

namespace vortan {
namespace {

constexpr int32_t kBeat = 96;
constexpr int kMeasuresPerLine = 4;

// A chord as one grid token: the chart's name without blanks ("m add9"
// becomes "madd9").
std::string Token(const SheetChord& chord, Accidentals accidentals) {
  std::string text;
  for (char c : ChordText(chord, accidentals))
    if (c != ' ') text += c;
  return text;
}

// Directive values are single lines without braces or double quotes.
std::string Value(const std::string& raw) {
  std::string text;
  for (char c : Latin1ToUtf8(raw)) {
    // The cast keeps the bytes of UTF-8 sequences, negative where char is signed, from counting as
    // control characters.
    if (c == '{' || c == '}' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    text += c == '"' ? '\'' : c;
  }
  return text;
}

std::string MeasureCells(const SheetMeasure& m, Accidentals accidentals) {
  std::string cells;
  // Rounds up: 336 ticks give 4 cells, the last for the half beat.
  int beats = static_cast<int>((m.length + kBeat - 1) / kBeat);
  for (int beat = 0; beat < beats; ++beat) {
    std::string cell;
    bool onBeat = false;
    for (const SheetChord& c : m.chords) {
      if (c.offset / kBeat != beat) continue;
      if (c.offset % kBeat == 0) onBeat = true;
      if (!cell.empty()) cell += '~';
      cell += Token(c, accidentals);
    }
    // A beat whose chords all come off the beat opens with the chord still sounding: a C at offset
    // 48 gives " .~C".
    cells += cell.empty() ? " ." : onBeat ? " " : " .~";
    cells += cell;
  }
  return cells;
}

std::string TimeText(const SheetMeasure& m) {
  return std::to_string(m.numerator) + "/" + std::to_string(m.denominator);
}

}  // namespace

std::string LeadSheetChordPro(const LeadSheet& sheet) {
  Accidentals accidentals = AccidentalsOf(sheet.key);
  std::string out = "{title: " + Value(sheet.title) + "}\n";
  out += "{key: " + KeyName(sheet.key) + "}\n";
  if (sheet.tempo) out += "{tempo: " + std::to_string(sheet.tempo) + "}\n";
  const SheetMeasure* previous = nullptr;
  int inLine = 0;
  bool open = false;
  for (const SheetMeasure& m : sheet.measures) {
    bool timeChanges = !previous || previous->numerator != m.numerator ||
                       previous->denominator != m.denominator;
    // The grid closes before the time directive is written, so the directive stands between two
    // grids.
    if (open && (m.rehearsal || timeChanges)) {
      out += "|\n{end_of_grid}\n";
      open = false;
    }
    if (timeChanges) out += "{time: " + TimeText(m) + "}\n";
    if (!open) {
      out += "{start_of_grid";
      // A grid opened only by a time change has no label.
      if (m.rehearsal) out += ": label=\"" + Value(*m.rehearsal) + "\"";
      out += "}\n";
      open = true;
      inLine = 0;
    } else if (inLine == kMeasuresPerLine) {
      out += "|\n";
      inLine = 0;
    }
    out.append("|").append(MeasureCells(m, accidentals)).append(" ");
    ++inLine;
    previous = &m;
  }
  if (open) out += "|\n{end_of_grid}\n";
  return out;
}

}  // namespace vortan
