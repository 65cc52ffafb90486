/*
 * Builds the byte streams of two test songs and the pattern libraries the first one plays from.
 * Structure, chord and tempo events are written as hex or placed by measure and beat, turned into
 * streams with the time between them encoded, and joined behind the recorded tracks into one
 * capture image. The beat table, the structure stream and the libraries' time signatures describe
 * the same ten measures, so a change to one has to be carried into the others.
 */
#include "tests/sheet/lead_sheet_song.h"

#include <algorithm>

#include "tests/support/backing_image.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_library_builder.h"

namespace vortan::test {
namespace {

// Beats of the decoded measures 1-10: Vari (measure 4) is in 3/4.
constexpr int kBeats[] = {4, 4, 4, 3, 4, 4, 4, 4, 4, 4};

struct BeatEvent {
  int measure;  // decoded measure, from 1
  int beat;     // from 1
  std::string bytes;
};

// Counts beats from 0 at the song's start. Measure 5 beat 1 gives 4+4+4+3 = 15, because measure 4
// has only three beats.
int BeatIndex(int measure, int beat) {
  int index = 0;
  for (int m = 1; m < measure; ++m) index += kBeats[m - 1];
  return index + beat - 1;
}

// The events with beat advances (80-8F d) between them.
std::string BeatStream(const std::vector<BeatEvent>& events) {
  std::string stream;
  int at = 0;
  for (const BeatEvent& e : events) {
    // Events have to be listed in time order. Two on the same beat give an advance of 0, and then
    // no advance bytes are written.
    int advance = BeatIndex(e.measure, e.beat) - at;
    if (advance > 0) {
      // The advance is split into 7-bit halves. From measure 2 (beat 4) to measure 8 (beat 27) it
      // is 23, written as 80 17.
      stream += static_cast<char>(0x80 | (advance >> 7));
      stream += static_cast<char>(advance & 0x7F);
    }
    at += advance;
    stream += e.bytes;
  }
  return stream;
}

// The root fills the low four bits of the first byte and the type the low six of the second, where
// 0x40 marks anticipation. Chord(10, 10, true) gives DA 4A.
std::string Chord(uint8_t root, uint8_t type, bool anticipated = false) {
  std::string bytes;
  bytes += static_cast<char>(0xD0 | root);
  bytes += static_cast<char>(type | (anticipated ? 0x40 : 0));
  return bytes;
}

std::string OnBass(uint8_t bass) {
  // The zero is added as a character, since appending it as a string literal "\0" would add
  // nothing.
  return std::string(1, static_cast<char>(0xE0 | bass)) + '\0';
}

// Types 0-25 in order over the measures, roots round the circle; the song
// ends on C major, so it reads in C.
std::string ChordStream() {
  return BeatStream({
      {1, 1, Chord(0, 0)},
      {1, 2, Chord(2, 1)},
      {1, 3, Chord(4, 2)},
      {1, 4, Chord(5, 3)},
      {2, 1, Chord(7, 4)},
      {2, 2, Chord(9, 5)},
      {2, 3, Chord(11, 6)},
      {2, 4, Chord(1, 7)},
      {3, 1, Chord(9, 8) + OnBass(7)},  // Am7/G
      {3, 3, Chord(6, 9)},
      {4, 1, Chord(10, 10, true)},  // anticipated into measure 3
      {4, 2, Chord(3, 11)},
      {4, 3, Chord(8, 12)},
      {5, 1, Chord(0, 13)},
      {5, 2, Chord(2, 14)},
      {5, 3, Chord(4, 15)},
      {5, 4, Chord(5, 16)},
      {6, 1, Chord(7, 17)},
      {6, 3, Chord(9, 18)},
      {7, 1, Chord(11, 19, true)},  // anticipated into measure 6
      {7, 3, Chord(1, 20)},
      {8, 1, Chord(3, 21)},
      {8, 2, Chord(6, 22)},
      {8, 3, Chord(8, 23)},
      {8, 4, Chord(10, 24)},
      {9, 1, Chord(2, 25)},
      {10, 1, Chord(0, 1)},
  });
}

// Up by 10 over four beats from measure 2, and 10 below the song tempo
// at once in measure 8.
std::string TempoStream() {
  // The third byte of each event is the tempo change counted from 80: 8A is 10 above it and 76 is
  // 10 below.
  return BeatStream(
      {{2, 1, HexBytes("F6 00 8A 03")}, {8, 1, HexBytes("F6 00 76 00")}});
}

std::string StructureStream() {
  // Each C0 moves on by the number of measures after it, so the steps 1, 2, 1, 2, 2, 1 lead from
  // measure 1 to 10. The # remarks are part of the string and are left to HexBytes to skip.
  return HexBytes(R"(
      C0 01 F9 00    # measure 2: repeat start (the Intro pass is over)
      C0 02 F9 01    # measure 4: repeat end, once,
      F3 02          #   and Vari
      C0 01 F3 03    # measure 5: Fill1
      C0 02 F3 04    # measure 7: Fill2
      C0 02 F5 00    # measure 9: User pattern 0
      C0 01 F3 05    # measure 10: Ending, one bar)");
}

LibraryPattern Pattern(const char* name, uint8_t numerator,
                       uint8_t lastBarIndex) {
  LibraryPattern pattern;
  pattern.name = name;
  pattern.numerator = numerator;
  pattern.lastBarIndex = lastBarIndex;
  // The bytes TrackStream would give for a single note of 96 ticks at pitch 60.
  pattern.parts[0] = HexBytes("D0 60 3C 64 F2");
  return pattern;
}

void AppendTime(std::string& stream, int32_t ticks) {
  while (ticks > 0) {
    // 4095 is the most that fits: 31 in the five low bits of the first byte and 127 in the second.
    // Longer gaps take several steps, and a gap of 0 writes nothing.
    int32_t step = std::min(ticks, 4095);
    stream += static_cast<char>(0xA0 | (step >> 7));
    stream += static_cast<char>(step & 0x7F);
    ticks -= step;
  }
}

}  // namespace

std::string TrackStream(const std::vector<SongNote>& notes) {
  std::string stream;
  int32_t at = 0;
  for (const SongNote& note : notes) {
    // Time runs from onset to onset, not from the end of a note, so the notes must be sorted by
    // tick. Notes with the same tick follow each other with no time between them.
    AppendTime(stream, note.tick - at);
    at = note.tick;
    // A duration of 192 becomes D1 40. It must stay below 2048, or its high bits would spill into
    // the D0 marker.
    stream += static_cast<char>(0xD0 | (note.duration >> 7));
    stream += static_cast<char>(note.duration & 0x7F);
    stream += static_cast<char>(note.pitch);
    stream += '\x64';
  }
  return stream + '\xF2';
}

std::vector<SongNote> LeadSheetMelody() {
  return {
      {0, 96, 60},    {96, 48, 62},   {144, 48, 64},  // measure 1
      {192, 32, 65},  {224, 32, 67},  {256, 32, 69},  //   a triplet
      {288, 192, 72},                                 //   tied over
      {480, 24, 71},  {504, 24, 69},  {528, 24, 67},  // measure 2
      {552, 24, 65},  {576, 192, 60}, {576, 96, 64},
      {576, 192, 67},  //   three at once
      {864, 90, 62},   // measure 3
      {963, 40, 64},   //   off the grid
  };
}

std::string LeadSheetSongCapture() {
  SongCapture song;
  song.header.name = "LEAD\xC9 &<";
  song.header.tempo = "78";  // 120
  // F0 00 and F0 01 open the two recorded tracks, each closed by the F2 that TrackStream adds. The
  // backing track's image follows them.
  song.image = HexBytes("F0 00") + TrackStream(LeadSheetMelody()) +
               HexBytes("F0 01") + TrackStream({{0, 96, 48}}) +
               BackingImage(StructureStream(), ChordStream(), TempoStream());
  return song.Bytes();
}

// Vari alone has three beats, which is what the beat table assumes for measure 4. Normal's last
// bar index of 1 gives it two bars.
std::map<std::string, std::string> LeadSheetSongLibraries() {
  return {{"Intro.$LB", PatternLibraryFile({Pattern("INTRO-0", 4, 0)})},
          {"Normal.$LB", PatternLibraryFile({Pattern("NORMAL-0", 4, 1)})},
          {"Vari.$LB", PatternLibraryFile({Pattern("WALTZ", 3, 0)})},
          {"Fill1.$LB", PatternLibraryFile({Pattern("FILL-A", 4, 0)})},
          {"Fill2.$LB", PatternLibraryFile({Pattern("FILL-B", 4, 0)})},
          {"Ending.$LB", PatternLibraryFile({Pattern("THE END", 4, 0)})},
          {"User.$LB", PatternLibraryFile({Pattern("MINE", 4, 0)})}};
}

// The last note ends at 480 + 288 = 768, exactly two measures of 384 ticks. The silence from 288
// to 480 crosses the bar line, so it has to be written as two rests.
std::string MelodyOnlyCapture() {
  SongCapture song;
  song.header.name = "TUNE";
  song.image = HexBytes("F0 00") +
               TrackStream({{0, 192, 67}, {192, 96, 69}, {480, 288, 71}});
  return song.Bytes();
}

}  // namespace vortan::test
