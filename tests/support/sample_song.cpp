/*
 * Builds the sample song and its patterns as raw bytes. The same SamplePattern values feed both
 * PatternDump and PatternLibraryBytes, so a test can compare what a dump is converted to with the
 * library file expected for it. Both forms share the helpers for name, part offsets, programs and
 * event data, and differ in the head and in what surrounds the patterns.
 */
#include "tests/support/sample_song.h"

#include "tests/support/backing_image.h"
#include "tests/support/hex_text.h"

namespace vortan::test {
namespace {

void Append16BigEndian(std::string& out, unsigned value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 255);
}

// Part offsets in dump positions: the event data starts at 40.
std::string PartOffsets(const SamplePattern& pattern) {
  std::string offsets;
  unsigned position = 40;
  for (const auto& part : pattern.parts) {
    if (part) {
      Append16BigEndian(offsets, position);
      position += static_cast<unsigned>(part->size());
    } else {
      Append16BigEndian(offsets, 0xFE00);
    }
  }
  return offsets;
}

std::string EventData(const SamplePattern& pattern) {
  std::string data;
  for (const auto& part : pattern.parts)
    if (part) data += *part;
  return data;
}

std::string Programs(const SamplePattern& pattern) {
  return std::string(pattern.programs.begin(), pattern.programs.end());
}

std::string Name(const SamplePattern& pattern) {
  std::string name = pattern.name;
  // Pads or cuts to exactly 8 characters, since the fields after the name have fixed positions.
  name.resize(8, ' ');
  return name;
}

// 0x1C gives 3 + 1 = 4 and 16 / 4 = 4, thus 4/4; 0x14 gives 3/4. Low bits of 0 are caught in
// Denominator, where they would divide by zero.
uint8_t Numerator(uint8_t packed) { return ((packed >> 3) & 15) + 1; }
uint8_t Denominator(uint8_t packed) {
  return (packed & 7) == 0 ? 4 : 16 / (packed & 7);
}

}  // namespace

std::string PatternCapture(const std::string& dump) {
  BlockFraming framing;
  // Must stay ten characters long with the P last, or the kind letter moves away from its offset.
  framing.field = "ALL PATS P";
  return "PATS" + DataBlocks(dump, framing);
}

std::string PatternDump(const std::vector<SamplePattern>& patterns) {
  std::string dump;
  for (const SamplePattern& pattern : patterns) {
    dump += static_cast<char>(pattern.number);
    dump += '\0';  // dropped head byte
    dump += static_cast<char>(pattern.packedTimeSignature);
    dump += static_cast<char>(pattern.lastBarIndex);
    dump += Name(pattern) + PartOffsets(pattern) + Programs(pattern);
    // With these 17 bytes the event data begins 40 bytes after the pattern number, as PartOffsets
    // assumes.
    dump += std::string(17, '\0');  // the rest of the head, dropped
    dump += EventData(pattern);
    dump += '\xF1';
  }
  dump += '\xF8';
  return dump;
}

std::string PatternLibraryBytes(const std::vector<SamplePattern>& patterns) {
  // The index has room for 100 entries of 6 bytes, so pattern numbers must be below 100. Entries
  // without a pattern stay zero.
  std::string index(600, '\0');
  std::string records;
  for (const SamplePattern& pattern : patterns) {
    std::string record;
    record += static_cast<char>(Numerator(pattern.packedTimeSignature));
    record += static_cast<char>(Denominator(pattern.packedTimeSignature));
    record += static_cast<char>(pattern.lastBarIndex);
    record += Name(pattern) + PartOffsets(pattern) + Programs(pattern);
    record += EventData(pattern);
    uint32_t offset = static_cast<uint32_t>(600 + records.size());
    uint32_t length = static_cast<uint32_t>(record.size());
    // An entry is the record's offset from the start of the file in four bytes and its length in
    // two, both low byte first, unlike the part offsets inside the record. NORMAL-0 takes 23 + 76
    // = 99 bytes, so it has offset 600 and length 99, and the next pattern starts at 699.
    char* entry = &index[6 * pattern.number];
    for (int i = 0; i < 4; ++i) entry[i] = static_cast<char>(offset >> (8 * i));
    entry[4] = static_cast<char>(length & 255);
    entry[5] = static_cast<char>(length >> 8);
    records += record;
  }
  return index + records;
}

// An unknown section name gives an empty list, from which PatternLibraryBytes would make a bare
// 600-byte index.
std::vector<SamplePattern> SamplePatterns(const std::string& section) {
  // Chord parts are written on C major seventh, the bass on C, drums on
  // General MIDI notes.
  const std::string chords = HexBytes(
      "D0 5F 3C 50 D0 5F 40 50 A0 60 D0 5F 43 50 D0 5F 47 50 A0 60 "
      "C8 3C 50 90 C8 40 50 F2");
  const std::string chords2 = HexBytes("D1 00 30 48 A1 00 D1 00 34 48 F2");
  const std::string bass = HexBytes(
      "D0 5F 24 60 A0 60 D0 5F 2B 60 A0 60 D0 5F 24 60 A0 60 D0 2F 28 "
      "60 F2");
  const std::string drums = HexBytes(
      "C8 24 64 C8 2A 50 A0 30 C8 2A 50 A0 30 C8 26 64 C8 2A 50 A0 30 "
      "C8 2A 50 F2");
  if (section == "Normal")
    return {{0,
             0x1C,
             0,
             "NORMAL-0",
             {chords, std::nullopt, bass, drums},
             {0, 33, 0, 0}},
            {1,
             0x14,
             1,
             "WALTZ  1",
             {chords2, chords, bass, std::nullopt},
             {4, 5, 32, 0}}};
  if (section == "Fill1")
    return {
        {0, 0x1C, 0, "FILL-0", {chords, chords2, bass, drums}, {0, 1, 33, 0}}};
  if (section == "Ending")
    return {{0,
             0x1C,
             1,
             "END",
             {chords, std::nullopt, std::nullopt, drums},
             {0, 0, 0, 0}}};
  return {};
}

std::map<std::string, std::string> SampleLibraries() {
  std::map<std::string, std::string> libraries;
  for (const char* section : {"Normal", "Fill1", "Ending"})
    libraries[std::string(section) + ".$LB"] =
        PatternLibraryBytes(SamplePatterns(section));
  return libraries;
}

SongCapture SampleSong() {
  SongCapture song;
  song.header.name = "ROBUST 1";
  song.header.trackPrograms = {0, 25, 0, 0};
  song.header.partVolumes = {91, 92, 93, 94};
  song.header.partPans = {6, 8, 10, 12};
  // Hexadecimal digits as text: 0x78 is 120.
  song.header.tempo = "78";  // 120 beats per minute
  song.header.startPattern = 0;
  song.header.startSection = 1;  // Normal

  std::string melody = HexBytes("F0 00 FC 05 FB 07 64 FE 12 40");
  // Forty steps of five bytes each; the note number climbs from 60 to 71 and starts again, so step
  // 13 has 61.
  for (int i = 0; i < 40; ++i)
    melody += HexBytes("A0 30 C5") + static_cast<char>(0x3C + i % 12) + '\x64';
  melody += HexBytes("A1 10 E0 01 00 3C 40 D1 00 40 50 F2");
  std::string chordTrack = HexBytes("F0 06 C3 3C 64 C3 40 64 88 C3 43 64 F2");
  // m1 Normal 0 (repeat start), m2 Normal 1, m3 repeat end + Fill1 0,
  // m4 Vari (missing library), m5 Ending 0, end mark before m6.
  std::string structure = HexBytes(
      "F7 1C F9 00 C0 01 F4 01 C0 01 F9 01 F3 03 F4 00 C0 01 F3 02 "
      "C0 01 F3 05 C0 01 F9 7F");
  std::string chords =
      HexBytes("D0 00 80 02 D7 4D E5 00 80 06 D9 06 80 04 D2 41 80 03 D4 0D");
  std::string tempo =
      HexBytes("F6 00 8A 03 80 08 F6 01 0A 00 80 04 F6 00 76 00");
  // The order matters: the two recorded tracks, each ended by F2, come first with two zero bytes
  // between them, and the backing track follows directly.
  song.image = melody + HexBytes("00 00") + chordTrack +
               BackingImage(structure, chords, tempo);
  return song;
}

std::string SampleSongCapture() { return SampleSong().Bytes(); }

}  // namespace vortan::test
