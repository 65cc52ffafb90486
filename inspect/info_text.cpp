/*
 * Renders what an inspection found as plain text with fixed-width tables. CaptureInfoText turns a
 * song capture into a report through SongText, and otherwise lists its patterns through
 * PatternsText, which LibraryInfoText shares. SongText puts the general facts and recorded tracks
 * first, and adds the library list and chord chart only when the song has a backing track. The
 * functions share no state: each builds a string and returns it to its caller. Names taken from
 * the dump are raw bytes, so they pass through EscapedBytes before they enter the text.
 */
#include "inspect/info_text.h"

#include <cmath>
#include <cstdio>

#include "accomp/pattern_library.h"
#include "inspect/shown_bytes.h"
#include "inspect/song_summary.h"
#include "track/chord_mapping.h"

namespace vortan {
namespace {

// printf into a string, for the columns of the tables.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Output beyond 255 characters is cut off by snprintf, so text of open length has to be appended
  // outside Format. The arguments go through C varargs unchecked: their types must match the
  // format, and strings must be passed as c_str().
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

std::string TimeSignature(int numerator, int denominator) {
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

// A section without a name is shown by its index, so the result is never blank.
std::string Section(SectionKind section) {
  std::string_view name = SectionName(section);
  return name.empty() ? "section " + std::to_string(SectionIndex(section))
                      : std::string(name);
}

std::string TracksText(const SongInfo& song) {
  if (song.tracks.empty()) return "Recorded tracks: none\n";
  std::string text =
      "Recorded tracks:\n  Track  Channel  Program  Notes  Events\n";
  for (const RecordedTrackInfo& t : song.tracks)
    text += Format("  %5d  %7d  %7d  %5d  %6d\n", t.track, t.channel, t.program,
                   t.notes, t.events);
  return text;
}

// Reads song.backing without testing it, so the caller must have made sure that it is set, as
// SongText does.
std::string LibrariesText(const SongInfo& song) {
  std::string text = "Libraries:";
  for (SectionKind section : kSectionKinds) {
    // The separator depends on the section and not on the position, so the list reads properly
    // only while kIntro comes first in kSectionKinds.
    text += (section != SectionKind::kIntro ? ", " : " ") + Section(section) +
            (song.backing->libraryFound[SectionIndex(section)] ? " found"
                                                               : " missing");
  }
  text += "\n";
  for (SectionKind section : MissingLibraries(song))
    text += "  " + Section(section) +
            ".$LB is missing: the accompaniment of measure(s) " +
            MeasureRanges(MeasuresPlaying(song, section)) + " is silent\n";
  return text;
}

// Joins chords with single blanks, then adds the tempo changes after the word "tempo". A tempo of
// 120 in slot 5 gives "tempo 3:120", set off by two blanks if chords precede it.
std::string ChordsAndTempos(const MeasureInfo& m) {
  std::string text;
  for (const ChordInfo& chord : m.chords) {
    if (!text.empty()) text += ' ';
    text += SlotBeat(chord.slot);
    text += ':';
    text += ChordName(chord);
  }
  if (!m.tempos.empty()) {
    text += text.empty() ? "tempo" : "  tempo";
    for (const TempoInfo& tempo : m.tempos) {
      text += ' ';
      text += SlotBeat(tempo.slot);
      text += ':';
      text += std::to_string(tempo.bpm);
    }
  }
  return text;
}

std::string ChartText(const BackingInfo& backing) {
  std::string text =
      "Chord chart (play order, repeats unrolled; beat:chord):\n"
      "  Measure  Section  Pattern  Name      Time   Chords\n";
  for (const MeasureInfo& m : backing.measures) {
    // A measure that names no pattern continues the pass under way: it shows "|" and leaves the
    // pattern and name blank. "(absent)" appears only where a section is named but its pattern has
    // no name to show.
    std::string section = m.section ? Section(*m.section) : "|";
    std::string pattern = m.pattern ? std::to_string(*m.pattern) : "";
    std::string name = m.patternName ? EscapedBytes(*m.patternName)
                       : m.section   ? "(absent)"
                                     : "";
    // The chords are added after Format because a measure full of them could outgrow its buffer.
    // Where there are none, the column padding would end the row, so the loop below strips it.
    text += Format("  %7d  %-7s  %7s  %-8s  %-5s  ", m.measure, section.c_str(),
                   pattern.c_str(), name.c_str(),
                   TimeSignature(m.numerator, m.denominator).c_str()) +
            ChordsAndTempos(m);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += "\n";
  }
  return text;
}

std::string SongText(const CaptureInfo& info) {
  const SongInfo& song = info.song;
  std::string text = "File:       " + ShownFileName(info.file) + "\n";
  text += "Kind:       song capture\n";
  text += "Song name:  \"" + EscapedBytes(song.name) + "\"\n";
  text += "Tempo:      " + std::to_string(song.tempo) + " bpm\n";
  // The time signature shown is that of the first measure, or 4/4 when there is no measure to take
  // it from; later changes appear only in the chart.
  const MeasureInfo* first = song.backing && !song.backing->measures.empty()
                                 ? &song.backing->measures.front()
                                 : nullptr;
  text += "Time:       " +
          (first ? TimeSignature(first->numerator, first->denominator)
                 : std::string("4/4")) +
          "\n";
  text += "Result:     " + std::to_string(MidiTrackCount(song)) + " tracks, " +
          std::to_string(MeasureCount(song)) + " measures, " +
          FormatDuration(DurationSeconds(song)) + "\n";
  text += TracksText(song);
  if (!song.backing) return text + "Backing track: none\n";
  text += "Backing track: starts with " + Section(song.startSection) +
          " pattern " + std::to_string(song.startPattern) + "\n";
  return text + LibrariesText(song) + ChartText(*song.backing);
}

std::string PatternsText(const std::vector<PatternInfo>& patterns) {
  if (patterns.empty()) return "Patterns: none\n";
  // The last four columns: the events of each accompaniment part.
  std::string text =
      "Patterns:\n  Number  Name      Time   Bars  Length  Chord 1  Chord 2  "
      "   Bass    Drums\n";
  bool anyDamaged = false;
  for (const PatternInfo& p : patterns) {
    text += Format(
        "  %6d  %-8s  %-5s  %4d  %6d", p.number, EscapedBytes(p.name).c_str(),
        TimeSignature(p.numerator, p.denominator).c_str(), p.bars, p.length);
    // Damage is tested first because partEvents is empty for absent and damaged parts alike. Each
    // branch adds nine characters, which keeps the columns aligned.
    for (int part = 0; part < 4; ++part) {
      const std::optional<int>& events = p.partEvents[part];
      if (p.damagedParts[part]) {
        text += "        !";
        anyDamaged = true;
      } else if (events) {
        text += Format("  %7d", *events);
      } else {
        text += "        -";
      }
    }
    text += "\n";
  }
  if (anyDamaged)
    text +=
        "  (- an absent part; ! a damaged part, whose events run past the end "
        "of the file:\n   a song that plays its pattern cannot be converted)\n";
  return text;
}

}  // namespace

// Values from 12 up have no entry in the name table and are shown as a number: 13 gives "?13".
std::string PitchClassName(PitchClass pitchClass) {
  int value = ValueOf(pitchClass);
  if (value < 12) return std::string(kPitchClassNames[value]);
  std::string name = "?";
  return name += std::to_string(value);
}

std::string ChordName(const ChordInfo& chord) {
  std::string name =
      PitchClassName(chord.chord.root) + ChordTypeName(chord.chord.type);
  if (chord.chord.bass != PitchClass::kNone) {
    name += '/';
    name += PitchClassName(chord.chord.bass);
  }
  return name;
}

// Two slots make a beat: slot 3 gives "2", slot 4 gives "2.5" and slot 16 gives "8.5".
std::string SlotBeat(int slot) {
  return std::to_string((slot + 1) / 2) + (slot % 2 == 0 ? ".5" : "");
}

std::string FormatDuration(double seconds) {
  // Rounding comes before the split into minutes and seconds, so 119.6 gives "2:00" and not
  // "1:60". Hours are not split off: 3600 gives "60:00".
  long long whole = std::llround(seconds);
  return Format("%lld:%02lld", whole / 60, whole % 60);
}

// Expects ascending numbers and joins each consecutive run: 3, 4, 5, 9 gives "3-5, 9". A repeated
// number ends a run and is listed again; an empty list gives an empty string.
std::string MeasureRanges(const std::vector<int>& measures) {
  std::string text;
  for (size_t i = 0; i < measures.size();) {
    size_t j = i;
    while (j + 1 < measures.size() && measures[j + 1] == measures[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(measures[i]);
    if (j > i) {
      text += '-';
      text += std::to_string(measures[j]);
    }
    i = j + 1;
  }
  return text;
}

std::string CaptureInfoText(const CaptureInfo& info) {
  if (info.kind == CaptureKind::kSong) return SongText(info);
  return "File:       " + ShownFileName(info.file) +
         "\nKind:       all-pattern capture\n" + PatternsText(info.patterns);
}

std::string LibraryInfoText(const LibraryInfo& info) {
  return "File:       " + ShownFileName(info.file) + "\n" +
         PatternsText(info.patterns);
}

}  // namespace vortan
