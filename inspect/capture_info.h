#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_header.h"
#include "capture/part.h"
#include "capture/section_kind.h"
#include "io/file_system.h"
#include "track/chord.h"

namespace vortan {

// What a look inside a song capture, an all-pattern capture or a pattern
// library finds. Names from the dump (song and pattern names) are kept as
// the raw bytes they are; the renderings decide how to show them.

// A note of a recorded track: where it starts, how long it sounds, its key.
struct NoteInfo {
  int32_t tick = 0;  // from the start of the song
  int32_t duration = 0;
  uint8_t pitch = 0;
};

// One recorded track as the conversion writes it.
struct RecordedTrackInfo {
  int track = 0;    // MIDI track number (recorded track k is track k + 1)
  int channel = 0;  // MIDI channel, counted from 1 as the text form shows it
  int program = 0;  // program from the song header
  int notes = 0;
  int events = 0;       // every event of the track, set-up and notes included
  int32_t endTick = 0;  // where its last event (or note) ends
  std::vector<NoteInfo> noteList;  // in time order
};

// A chord in one eighth-note slot of a measure, after resolution.
struct ChordInfo {
  int slot = 0;  // 1-16
  Chord chord;   // its bass PitchClass::kNone when it has no on-bass note
  bool anticipated = false;  // also sounds one eighth note earlier
};

// A beat at which the tempo changes.
struct TempoInfo {
  int slot = 0;  // 1-16, odd: slot 2b - 1 for beat b
  int bpm = 0;
};

// One measure of the resolved measure table, in play order.
struct MeasureInfo {
  int measure = 0;  // 1-based play position
  // Section kind and pattern number where the measure names its pattern;
  // nullopt where it continues the pass under way.
  std::optional<SectionKind> section;
  std::optional<uint8_t> pattern;
  // Raw name of the named pattern; nullopt when it is missing from its
  // library (or the measure continues a pass).
  std::optional<std::string> patternName;
  // The section whose pattern sounds in the measure.
  SectionKind playingSection = SectionKind::kIntro;
  uint8_t playingPattern = 0;
  int bar = 0;  // position within the pass through the pattern, from 0
  int numerator = 4;
  int denominator = 4;
  int32_t lengthTicks = 384;
  std::vector<ChordInfo> chords;
  std::vector<TempoInfo> tempos;
};

struct BackingInfo {
  std::array<bool, kSectionKindCount> libraryFound{};  // by section index
  std::vector<MeasureInfo> measures;
};

// One stored pattern of a library.
struct PatternInfo {
  int number = 0;
  std::string name;  // 8 raw bytes
  int numerator = 4;
  int denominator = 4;
  int bars = 1;    // last bar index + 1
  int length = 0;  // record length in bytes
  // Events of parts 1-4 as the accompaniment decodes them; nullopt for an
  // absent or a damaged part.
  std::array<std::optional<int>, kPartCount> partEvents;
  // Parts whose event data runs past the end of the file: the pattern is
  // damaged, and a song that plays it cannot be converted.
  std::array<bool, kPartCount> damagedParts{};
};

// How the conversion writes the MIDI file: exactly as the sequencer's
// programs do, or for DAWs and notation programs (vort convert --midi daw),
// with a chord track more when the song has chords.
struct MidiForm {
  bool forDaws = false;
  bool gmReset = false;  // with a General MIDI reset at the start
};

struct SongInfo {
  std::string name;  // 8 raw bytes, trailing blanks kept
  int tempo = 0;     // header tempo, beats per minute
  SectionKind startSection = SectionKind::kIntro;
  uint8_t startPattern = 0;
  std::vector<RecordedTrackInfo> tracks;  // in output order
  std::optional<BackingInfo> backing;
  // Warning lines the conversion stages gave on the way.
  std::vector<std::string> warnings;
  MidiForm midi;  // set by the caller for the conversion it describes
};

struct CaptureInfo {
  std::string file;
  CaptureKind kind = CaptureKind::kSong;
  SongInfo song;                      // kind kSong
  std::vector<PatternInfo> patterns;  // kind kAllPatterns, in number order
};

struct LibraryInfo {
  std::string file;
  std::vector<PatternInfo> patterns;  // in number order
};

// Looks inside the capture file captureFile (a song capture or an
// all-pattern capture). The pattern libraries of a song are looked for in
// libraryDirectory ("" = the current directory). Nothing is written to fs:
// the stages' files stay in memory. Throws VortanError with the error
// number: 2 and the like when the file cannot be opened, 100 when it is cut
// short, 1 when it is neither kind of capture.
CaptureInfo InspectCapture(FileSystem& fs, const std::string& captureFile,
                           const std::string& libraryDirectory);

// Lists the patterns of the pattern library file libraryFile. Throws
// VortanError as InspectCapture does (100 for an index or record cut short).
LibraryInfo InspectLibrary(FileSystem& fs, const std::string& libraryFile);

}  // namespace vortan
