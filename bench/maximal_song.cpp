/*
 * Builds a synthetic capture and its pattern libraries in memory, sized by a SongShape.
 * GenerateSong makes the structure, chord and tempo streams first, because the backing track's
 * head holds offsets computed from their lengths; the song image then takes four recorded tracks,
 * that head and the streams. Streams and libraries must agree: the structure picks Normal patterns
 * modulo 10, and that library holds ten.
 */
#include "bench/maximal_song.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/capture_builder.h"
#include "tests/support/pattern_library_builder.h"

namespace vortan::bench {
namespace {

using test::LibraryPattern;

// Regions start 45 measures apart and cover 40, so they never overlap: the first runs from measure
// 5 to 44, the second from 50 to 89.
constexpr int kBlockMeasures = 40;
constexpr int kRegionSpacing = 45;

void Add(std::string& bytes, std::initializer_list<int> values) {
  for (int value : values) bytes += static_cast<char>(value);
}

// notesPerBar notes of 3/4 of their spacing in each bar (32: 9 ticks every
// 12), plus (for the chord parts) a note held through the bar, which the
// chord changes split.
std::string PartData(int bars, std::vector<int> notes, bool heldNote,
                     int notesPerBar) {
  int spacing = 384 / notesPerBar;
  std::string data;
  for (int bar = 0; bar < bars; ++bar) {
    // The wait after a bar's last note is written only when another bar follows. It includes what
    // the spacing leaves over of 384, which is 0 for 32 notes.
    if (bar > 0) Add(data, {0x80 | (384 - spacing * notesPerBar + spacing)});
    if (heldNote) Add(data, {0xD3, 0x00, notes[0], 0x50});
    for (int i = 0; i < notesPerBar; ++i) {
      if (i > 0) Add(data, {0x80 | spacing});
      // At 64 notes the spacing is 6 and the length 4, as the division drops the half. The first
      // pitch moves one place along the list with each bar.
      Add(data,
          {0xC0 | (spacing * 3 / 4), notes[(bar + i) % notes.size()], 0x64});
    }
  }
  Add(data, {0xF2});
  return data;
}

LibraryPattern DensePattern(int number, int lastBarIndex, int notesPerBar) {
  int bars = lastBarIndex + 1;
  LibraryPattern pattern;
  pattern.number = static_cast<uint8_t>(number);
  pattern.lastBarIndex = static_cast<uint8_t>(lastBarIndex);
  pattern.name = "DENSE" + std::to_string(number);
  pattern.parts = {PartData(bars, {60, 64, 67, 71, 72}, true, notesPerBar),
                   PartData(bars, {67, 72, 76, 79}, true, notesPerBar),
                   PartData(bars, {36, 43, 48, 40}, false, notesPerBar),
                   PartData(bars, {36, 42, 38, 42}, false, notesPerBar)};
  pattern.programs = {static_cast<uint8_t>(number), 48, 33, 0};
  return pattern;
}

std::string Library(int patterns, int lastBarIndex, int notesPerBar) {
  std::vector<LibraryPattern> list;
  for (int n = 0; n < patterns; ++n)
    list.push_back(DensePattern(n, lastBarIndex, notesPerBar));
  return test::PatternLibraryFile(list);
}

std::string RecordedTrack(int k, int notes) {
  std::string track;
  Add(track, {0xF0, k - 1});
  for (int i = 0; i < notes; ++i)
    Add(track, {0x8C, 0xC5, 48 + (i * 7 + k) % 36, 0x64});
  Add(track, {0xF2});
  return track;
}

bool RegionStart(const SongShape& shape, int measure) {
  int r = (measure - 5) / kRegionSpacing;
  return measure >= 5 && (measure - 5) % kRegionSpacing == 0 &&
         r < shape.repeatRegions;
}

bool RegionEnd(const SongShape& shape, int measure) {
  return measure > kBlockMeasures &&
         RegionStart(shape, measure - kBlockMeasures);
}

std::string StructureStream(const SongShape& shape) {
  std::string s;
  int last = shape.decodedMeasures;
  for (int i = 1; i <= last; ++i) {
    if (i > 1) Add(s, {0xC0, 0x01});
    // Start and end share a tag and differ only in the count, so a morePlays of 0 would write a
    // start here.
    if (RegionEnd(shape, i)) Add(s, {0xF9, shape.morePlays});
    if (RegionStart(shape, i)) Add(s, {0xF9, 0x00});
    if (i == last - 1) {
      Add(s, {0xF3, 5, 0xF4, 0});  // Ending of two bars: the song's end
    } else if (i % 32 == 31) {
      Add(s, {0xF3, 3});  // Fill1, then Vari
    } else if (i % 8 == 3) {
      // Measure 3 picks pattern 0, measure 11 pattern 1, and measure 83 is back at 0. At 35 this
      // also returns the song from Vari to Normal.
      Add(s, {0xF3, 1, 0xF4, (i / 8) % 10});
    }
  }
  return s;
}

std::string ChordStream(const SongShape& shape) {
  static const int kTypes[] = {1, 6, 13, 0, 8, 21};
  std::string s;
  for (int beat = 0; beat < shape.decodedMeasures * 4; ++beat) {
    int anticipated = beat % 8 == 7 ? 0x40 : 0;
    // Roots step by 5 modulo 12 (0, 5, 10, 3), so neighbouring beats never share one. The types
    // stay below 0x40, which keeps that bit free for the flag.
    Add(s, {0xD0 | (beat * 5) % 12, kTypes[beat % 6] | anticipated});
    if (beat % 16 == 5) Add(s, {0xE0 | (beat * 7) % 12, 0x00});
    Add(s, {0x80, 0x01});
  }
  return s;
}

std::string TempoStream(const SongShape& shape) {
  std::string s;
  for (int measure = 1; measure <= shape.decodedMeasures; measure += 16) {
    // The change is stored offset by 128: measure 1 gives 138, measure 17 gives 122.
    int change = (measure / 16) % 2 == 0 ? 10 : -6;
    Add(s, {0xF6, 0x00, 128 + change, 3, 0x80, 64});
  }
  return s;
}

}  // namespace

SongShape CapShape(int notesPerBar) {
  SongShape shape;
  shape.repeatRegions = 15;
  shape.morePlays = 15;
  shape.notesPerBar = notesPerBar;
  return shape;
}

SongShape ScaledShape(int decodedMeasures) {
  SongShape shape;
  shape.decodedMeasures = decodedMeasures;
  // Region r, counted from 1, has its end marker at measure 45 * r, so taking off 10 keeps the
  // last one clear of the Ending: 100 measures give 2 regions, ending at 90.
  shape.repeatRegions = std::min(20, (decodedMeasures - 10) / kRegionSpacing);
  shape.recordedNotesPerTrack = 20'000 * decodedMeasures / 999;
  return shape;
}

GeneratedSong GenerateSong(const SongShape& shape) {
  std::string structure = StructureStream(shape);
  std::string chords = ChordStream(shape);
  std::string tempo = TempoStream(shape);
  // Offsets count from the 0xF0 byte of the head: 8 bytes of head, then each stream and its
  // closing 0xF2. They are stored in 16 bits, high byte first.
  unsigned o1 = 8;
  unsigned o2 = o1 + static_cast<unsigned>(structure.size()) + 1;
  unsigned o3 = o2 + static_cast<unsigned>(chords.size()) + 1;

  test::SongCapture song;
  song.header.name = "MAXIMAL";
  song.header.startSection = 0;  // Intro 0, then Normal
  song.header.startPattern = 0;
  for (int k = 1; k <= 4; ++k)
    song.image += RecordedTrack(k, shape.recordedNotesPerTrack);
  Add(song.image,
      {0xF0, 0x04, static_cast<int>(o1 >> 8), static_cast<int>(o1 & 255),
       static_cast<int>(o2 >> 8), static_cast<int>(o2 & 255),
       static_cast<int>(o3 >> 8), static_cast<int>(o3 & 255)});
  song.image += structure + '\xF2' + chords + '\xF2' + tempo + '\xF2';

  GeneratedSong generated;
  generated.capture = song.Bytes();
  int dense = shape.notesPerBar;
  generated.libraries = {{"Intro.$LB", Library(1, 1, dense)},
                         {"Normal.$LB", Library(10, 1, dense)},
                         {"Vari.$LB", Library(10, 0, dense)},
                         {"Fill1.$LB", Library(10, 0, dense)},
                         {"Ending.$LB", Library(1, 1, dense)}};
  generated.tableMeasures = shape.decodedMeasures + shape.repeatRegions *
                                                        kBlockMeasures *
                                                        shape.morePlays;
  return generated;
}

}  // namespace vortan::bench
