#include "sheet/ireal_writer.h"

#include <cstdio>

#include "inspect/shown_bytes.h"
#include "sheet/chord_symbols.h"

namespace vortan {
namespace {

constexpr int32_t kBeat = 96;

// The app's section marks: intro, A, B, C, D and verse.
const char* SectionMark(const std::string& section) {
  if (section == "Intro") return "*i";
  if (section == "Normal") return "*A";
  if (section == "Vari") return "*B";
  if (section == "Fill1" || section == "Fill2") return "*C";
  if (section == "Ending") return "*D";
  return "*V";
}

// Root, quality and bass: "Bb-7/F". Roots the tables do not know (12-15)
// are written as C, the way the chart has no name for them either.
std::string IrealChord(const SheetChord& chord, Accidentals accidentals) {
  std::string text = SpelledName(chord.root < 12 ? chord.root : 0, accidentals);
  text += ChordSymbolOf(chord.chordType).ireal;
  if (chord.bass && *chord.bass < 12)
    text.append("/").append(SpelledName(*chord.bass, accidentals));
  return text;
}

// Comments may hold any text but their own brackets and the field mark.
std::string Comment(const std::string& raw) {
  std::string text;
  for (char c : Latin1ToUtf8(raw))
    text += (c == '<' || c == '>' || c == '=' ||
             static_cast<unsigned char>(c) < 0x20)
                ? ' '
                : c;
  return "<" + text + ">";
}

std::string Field(const std::string& raw) {
  std::string text;
  for (char c : Latin1ToUtf8(raw))
    text += (c == '=' || static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
  return text;
}

// Everything but letters, digits and "-_.~" as %XX of its UTF-8 bytes.
std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Cells(const SheetMeasure& m, Accidentals accidentals) {
  std::string cells;
  int beats = static_cast<int>((m.length + kBeat - 1) / kBeat);
  for (int beat = 0; beat < std::max(beats, 1); ++beat) {
    std::string cell;
    for (const SheetChord& c : m.chords)
      if (c.offset / kBeat == beat)
        cell.append(cell.empty() ? "" : ",").append(IrealChord(c, accidentals));
    if (beat > 0) cells += ',';
    cells += cell.empty() ? " " : cell;
  }
  return cells;
}

std::string Progression(const LeadSheet& sheet) {
  Accidentals accidentals = AccidentalsOf(sheet.key);
  std::string out;
  const SheetMeasure* previous = nullptr;
  for (const SheetMeasure& m : sheet.measures) {
    out += previous ? "|" : "[";
    if (m.rehearsal) out += SectionMark(m.section) + Comment(*m.rehearsal);
    if (!previous || previous->numerator != m.numerator ||
        previous->denominator != m.denominator)
      out.append("T")
          .append(std::to_string(m.numerator))
          .append(std::to_string(m.denominator));
    out += Cells(m, accidentals);
    previous = &m;
  }
  return out + "Z";
}

}  // namespace

std::string LeadSheetIrealLink(const LeadSheet& sheet) {
  std::string key = SpelledName(sheet.key.tonic, AccidentalsOf(sheet.key)) +
                    (sheet.key.minor ? "-" : "");
  // Each field is encoded on its own: the marks between them stay "=".
  return "irealbook://" + PercentEncoded(Field(sheet.title)) +
         "=Unknown=Pop=" + PercentEncoded(key) +
         "=n=" + PercentEncoded(Progression(sheet)) + "\n";
}

}  // namespace vortan
