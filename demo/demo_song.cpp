#include "demo/demo_song.h"

#include <algorithm>
#include <string>
#include <vector>

#include "capture/section_kind.h"
#include "demo/native_stream.h"

namespace demo {
namespace {

constexpr uint8_t kSectionStart = 0xF0;
constexpr uint8_t kSectionEnd = 0xF2;
constexpr int kBeatsPerMeasure = 4;  // the whole song is in 4/4

using vortan::SectionKind;

// The stored byte of a section kind.
constexpr uint8_t Code(SectionKind kind) { return static_cast<uint8_t>(kind); }

// The chord types the song uses.
enum ChordType : uint8_t {
  kMaj7 = 0,
  kSix = 2,
  kMin7 = 8,
  kDom7 = 13,
  kDom7Sus4 = 21
};
enum Root : uint8_t { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9 };

// The song in playing order, one entry per measure (the repeat of measures
// 3 to 6 written out), for the two recorded tracks.
// clang-format off
const char* const kMelody[] = {
    "-/16",                          "-/12 G4/2 A4/2",
    "B4/6 G4/2 E4/4 G4/4",           "A4/6 C5/2 E5/4 D5/2 C5/2",
    "A4/8 -/2 A4/2 G4/2 F4/2",       "F4/4 E4/2 D4/2 G4/8",
    "E5/6 D5/2 C5/4 B4/4",           "C5/6 A4/2 G4/4 -/2 A4/2",
    "C5/8 A4/4 F4/4",                "D5/4 C5/2 B4/2 D5/8",
    "E5/6 D5/2 C#5/8",               "D5/6 F5/2 A5/4 F5/4",
    "G5/6 F5/2 D5/4 B4/4",           "E5/6 G5/2 A5/4 G5/2 E5/2",
    "F5/4 E5/4 D5/4 B4/4",           "A4/4 C5/4 D5/4 B4/2 C5/2",
    "E5/8 G5/4 E5/4",                "C5/4 A4/4 D5/4 F5/4",
    "E5/4 D5/4 D5/4 B4/4",           "C5/16",
};
const char* const kCounterLine[] = {
    "E4/4 G4/4 B4/4 G4/4", "C5/4 A4/4 B4/4 F4/4", "E4/8 B3/8",
    "C4/8 G3/6 A3/2",      "A3/8 E4/8",           "C4/8 B3/8",
    "E4/8 B3/8",           "C4/8 G3/6 A3/2",      "A3/8 E4/8",
    "C4/8 B3/8",           "D4/8 C#4/8",          "C4/8 F4/8",
    "B3/8 F4/8",           "D4/8 C4/8",           "C4/8 F4/4 B3/4",
    "E4/8 F4/6 E4/2",      "E4/8 B3/8",           "G4/8 F4/8",
    "E4/8 F4/8",           "E4+A4/16",
};
// clang-format on

std::string Join(const char* const* measures, size_t count) {
  std::string line;
  for (size_t i = 0; i < count; ++i) line += std::string(measures[i]) + " | ";
  return line;
}

// Structure stream: sections, patterns and repeat marks per measure of the
// song as stored (before the repeat is unrolled); C0 n advances n measures.
Bytes StructureStream() {
  // clang-format off
  return {
      // Measures 1-2: Intro pattern 0, named by the song header.
      0xC0, 2,
      // Measure 3: Normal pattern 0; a repeat starts here.
      0xF3, Code(SectionKind::kNormal), 0xF4, 0, 0xF9, 0x00, 0xC0, 4,
      // Measure 7: measures 3-6 are played once more, then Fill1; the
      // measures after it fall into Vari by themselves.
      0xF9, 1, 0xF3, Code(SectionKind::kFill1), 0xC0, 5,
      // Measure 12: Fill2, which leads back to Normal.
      0xF3, Code(SectionKind::kFill2), 0xC0, 1,
      // Measure 13: Normal pattern 1 (the section follows from the fill).
      0xF4, 1, 0xC0, 2,
      // Measure 15: Ending pattern 0; the song ends with its last bar.
      0xF3, Code(SectionKind::kEnding), 0xF4, 0,
  };
  // clang-format on
}

struct ChordChange {
  int measure;
  int beat;
  Root root;
  ChordType type;
  bool anticipated = false;  // sounds an eighth note early
  int onBass = -1;           // pitch class of the bass note, -1 for none
};

// Chords per measure of the song as stored.
// clang-format off
const ChordChange kChords[] = {
    {1, 1, C, kMaj7},
    {2, 1, A, kMin7},  {2, 3, G, kDom7},
    {3, 1, C, kMaj7},
    {4, 1, A, kMin7},  {4, 3, A, kMin7, false, G},
    {5, 1, F, kMaj7, true},
    {6, 1, D, kMin7},  {6, 3, G, kDom7},
    {7, 1, E, kMin7},  {7, 3, A, kDom7},
    {8, 1, D, kMin7},
    {9, 1, G, kDom7},
    {10, 1, E, kMin7}, {10, 3, A, kMin7},
    {11, 1, D, kMin7}, {11, 3, G, kDom7Sus4}, {11, 4, G, kDom7},
    {12, 1, F, kMaj7}, {12, 3, G, kDom7},
    {13, 1, C, kMaj7, true},
    {14, 1, A, kMin7}, {14, 3, D, kMin7},
    {15, 1, F, kMaj7}, {15, 3, G, kDom7},
    {16, 1, C, kSix},
};
// clang-format on

// Advances by beats: 80-8F with the count's high bits, then its low 7 bits.
void AppendBeatAdvance(Bytes& stream, int beats) {
  if (beats == 0) return;
  stream.push_back(static_cast<uint8_t>(0x80 | (beats >> 7)));
  stream.push_back(static_cast<uint8_t>(beats & 0x7F));
}

int BeatNumber(int measure, int beat) {
  return (measure - 1) * kBeatsPerMeasure + beat - 1;
}

// Chord stream: D0+root with the chord type (bit 6: anticipated), E0+bass
// for an on-bass note.
Bytes ChordStream() {
  Bytes stream;
  int at = 0;
  for (const ChordChange& chord : kChords) {
    int beat = BeatNumber(chord.measure, chord.beat);
    AppendBeatAdvance(stream, beat - at);
    at = beat;
    stream.push_back(static_cast<uint8_t>(0xD0 | chord.root));
    stream.push_back(
        static_cast<uint8_t>(chord.type | (chord.anticipated ? 0x40 : 0)));
    if (chord.onBass >= 0) {
      stream.push_back(static_cast<uint8_t>(0xE0 | chord.onBass));
      stream.push_back(0);
    }
  }
  return stream;
}

// Tempo stream: the Ending slows down from the song tempo by 26 beats per
// minute, spread over its eight beats.
Bytes TempoStream() {
  Bytes stream;
  AppendBeatAdvance(stream, BeatNumber(15, 1));
  const int change = -26, furtherBeats = 7;
  stream.insert(stream.end(), {0xF6, 0x00, static_cast<uint8_t>(128 + change),
                               static_cast<uint8_t>(furtherBeats)});
  return stream;
}

Bytes RecordedTrack(uint8_t sectionId, const std::vector<Note>& notes) {
  Bytes section{kSectionStart, sectionId};
  Bytes stream = EncodeNativeStream(notes);
  section.insert(section.end(), stream.begin(), stream.end());
  return section;
}

// The backing header (section id 4) with the offsets of the three streams
// from its first byte, high byte first, followed by the streams, each
// ended by 0xF2.
Bytes BackingTrack() {
  std::vector<Bytes> streams{StructureStream(), ChordStream(), TempoStream()};
  Bytes header{kSectionStart, 4};
  Bytes body;
  for (const Bytes& stream : streams) {
    size_t offset = 8 + body.size();
    header.push_back(static_cast<uint8_t>(offset >> 8));
    header.push_back(static_cast<uint8_t>(offset));
    body.insert(body.end(), stream.begin(), stream.end());
    body.push_back(kSectionEnd);
  }
  header.insert(header.end(), body.begin(), body.end());
  return header;
}

vortan::encoder::SongHeaderFields SongHeader() {
  vortan::encoder::SongHeaderFields header;
  header.name = "DemoSong";
  header.trackPrograms = {65, 11, 0, 0};  // alto sax, vibraphone
  header.trackVolumes = {100, 76, 100, 100};
  header.partVolumes = {84, 70, 104, 100};
  header.trackPans = {8, 11, 8, 8};  // 8 is the centre (64)
  header.partPans = {5, 10, 8, 8};
  header.tempo = "74";  // 0x74 = 116 beats per minute, as hexadecimal text
  header.userSection = 0;
  header.startPattern = 0;
  header.startSection = Code(SectionKind::kIntro);
  return header;
}

}  // namespace

Bytes DemoSongCapture() {
  constexpr size_t kMeasures = std::size(kMelody);
  static_assert(std::size(kCounterLine) == kMeasures);
  Bytes image = RecordedTrack(0, Line(Join(kMelody, kMeasures), 96, 92));
  Bytes counter = RecordedTrack(1, Line(Join(kCounterLine, kMeasures), 72, 96));
  Bytes backing = BackingTrack();
  image.insert(image.end(), counter.begin(), counter.end());
  image.insert(image.end(), backing.begin(), backing.end());
  return SongCapture(SongHeader(), image);
}

}  // namespace demo
