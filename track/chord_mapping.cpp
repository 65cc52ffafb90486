#include "track/chord_mapping.h"

#include <algorithm>

namespace vortan {
namespace {

using ShiftTable = int8_t[kChordTypeCount][12];

// Semitone shift per chord type (row) and pattern pitch class (column, C to
// B) for the chord parts.
constexpr ShiftTable kChordPartShifts = {
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0},      // M7
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1},      // M
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -2},     // 6
    {0, 0, -2, 0, 1, 0, 0, 3, 0, -2, 0, 4},     // m7(11)
    {0, 0, 0, 0, 0, -1, 0, 7, 0, 0, 0, 0},      // M9
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 3},      // add9
    {0, 0, -2, -1, -1, 0, 0, 0, 0, -2, 0, 1},   // m
    {0, 0, 0, -1, -1, -2, 0, 0, 0, 0, 0, -2},   // m6
    {0, 0, 0, -1, -1, 0, 0, 0, 0, -2, 0, -1},   // m7
    {0, 0, -2, 0, -1, -2, 0, -1, 0, 1, 0, -1},  // M7b5
    {0, 0, 0, -1, -1, 0, 0, 0, 0, -2, 0, 0},    // mM7
    {0, 0, 0, 0, -1, -2, 0, 3, 0, 0, 0, 3},     // m9
    {0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 3},      // m add9
    {0, 0, -2, 0, 0, 0, 0, 0, 0, -2, 0, -1},    // 7
    {0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, -1},      // 7#5
    {0, 0, -1, 0, 0, 0, 0, 3, 0, 1, 0, 2},      // 7b9
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 3},       // 9
    {0, 0, 1, 0, 0, 0, 0, 3, 0, -1, 0, 4},      // 7#9
    {0, 0, 0, 0, 2, 1, 0, 3, 0, 0, 0, 5},       // 7#11
    {0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 0, -1},    // 7(b13)
    {0, 0, 0, 0, 0, -1, 0, 2, 0, 0, 0, -1},     // 7(13)
    {0, 0, -2, 0, 1, 0, 0, 0, 0, 1, 0, -1},     // 7sus4
    {0, 0, 0, 0, 1, 0, 0, 0, 0, -2, 0, 1},      // sus4
    {0, 0, 1, 0, -1, 1, 0, -1, 0, 0, 0, -2},    // dim
    {0, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 1},      // aug
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       // ---
};

// The same for the bass part.
constexpr ShiftTable kBassPartShifts = {
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0},        // M7
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1},        // M
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -2},       // 6
    {0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1},      // m7(11)
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0},        // M9
    {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1},        // add9
    {0, 0, 0, -1, -1, 0, 0, 0, 0, -6, 0, 1},      // m
    {0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, -2},      // m6
    {0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1},      // m7
    {0, 0, 1, -1, -1, 0, -1, -1, -1, 1, -1, -1},  // M7b5
    {0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0},       // mM7
    {0, 0, 0, -1, -1, 0, 0, 0, 0, 1, 0, -1},      // m9
    {0, 0, 0, 0, -1, 0, 0, 0, 0, -2, 0, 1},       // m add9
    {0, 0, -2, 0, 0, 0, 0, 0, 0, 1, 0, -1},       // 7
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -1},        // 7#5
    {0, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, -1},       // 7b9
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -1},        // 9
    {0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, -1},        // 7#9
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1},        // 7#11
    {0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1},       // 7(b13)
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},        // 7(13)
    {0, 0, -2, 0, 1, 0, 0, 0, 0, -2, 0, -1},      // 7sus4
    {0, 0, -2, 2, 1, 0, 0, 0, 0, -2, 0, 1},       // sus4
    {0, 0, -2, 0, -1, 1, 0, -1, 0, 0, 0, 1},      // dim
    {0, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 1},        // aug
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // ---
};

constexpr const char* kChordTypeNames[kChordTypeCount] = {
    "M7",   "M",      "6",     "m7(11)", "M9",   "add9", "m",   "m6", "m7",
    "M7b5", "mM7",    "m9",    "m add9", "7",    "7#5",  "7b9", "9",  "7#9",
    "7#11", "7(b13)", "7(13)", "7sus4",  "sus4", "dim",  "aug", "---"};

int TableRow(ChordType type) {
  return std::min(ValueOf(type), kChordTypeCount - 1);
}

// The note moved by whole octaves into the MIDI range 0..127.
uint8_t IntoNoteRange(int note) {
  if (note < 0) note += 12 * ((-note + 11) / 12);
  if (note > 127) note -= 12 * ((note - 127 + 11) / 12);
  return static_cast<uint8_t>(note);
}

// Pitch-class shift from the table, then transposition by the root: up for
// roots below rootSplit, down an octave lower for the others.
int ShiftAndTranspose(int note, const ShiftTable& table, const Chord& chord,
                      int rootSplit) {
  int root = ValueOf(chord.root);
  int w = note + 12;
  if (root < rootSplit) w += 12;
  w += table[TableRow(chord.type)][w % 12];
  w += root;
  return w - 24;
}

// The C at or below the note, or the C above it from F# on, plus the
// on-bass pitch class (an octave lower for E to B).
int OnBassNote(int note, PitchClass bass) {
  int onBass = ValueOf(bass);
  int w = note + 12;
  if (onBass < 4) w += 12;
  if (w % 12 > 5) w += 12;
  return 12 * (w / 12) - 24 + onBass;
}

}  // namespace

uint8_t MapNoteToChord(uint8_t note, MappingKind kind, const Chord& chord) {
  switch (kind) {
    case MappingKind::kChordPart:
      return IntoNoteRange(ShiftAndTranspose(note, kChordPartShifts, chord, 8));
    case MappingKind::kBassPart:
      if (chord.bass != PitchClass::kNone)
        return IntoNoteRange(OnBassNote(note, chord.bass));
      return IntoNoteRange(ShiftAndTranspose(note, kBassPartShifts, chord, 4));
    default:
      return note;
  }
}

std::string NoteName(uint8_t note) {
  return std::string(kPitchClassNames[note % 12]) +
         std::to_string(note / 12 - 1);
}

const char* ChordTypeName(ChordType type) {
  return kChordTypeNames[TableRow(type)];
}

}  // namespace vortan
