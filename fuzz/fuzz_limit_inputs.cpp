// Writes the largest inputs of the fuzz targets, each close to 1 MiB and
// built to make the conversion do as much as an input of that size can:
// the longest recorded track, the most tracks, the longest backing track
// with every repeat, and the densest patterns. scripts/fuzz.sh runs every
// target on them once with the time and memory limits of the fuzz runs.
//
//   fuzz_limit_inputs DIR    writes DIR/<target>/<input>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/worst_inputs.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/sample_song.h"

namespace {

using vortan::test::HexBytes;
using vortan::test::SamplePattern;
using vortan::test::SongCapture;

constexpr size_t kMaxInput = 1 << 20;
// The longest song image that fits a capture of 1 MiB: blocks of 525 bytes
// after 62 bytes of headers, and the closing byte.
constexpr size_t kMaxImage = (kMaxInput - 63) / 525 * 256;

std::string Repeat(const std::string& unit, size_t total) {
  std::string out;
  while (out.size() + unit.size() <= total) out += unit;
  return out;
}

std::string Capture(std::string image) {
  SongCapture song = vortan::test::SampleSong();
  song.image = std::move(image);
  return song.Bytes();
}

std::string Offset16(size_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 255)};
}

// A backing header followed by its three streams.
std::string Backing(const std::string& structure, const std::string& chords,
                    const std::string& tempo) {
  size_t o1 = 8, o2 = o1 + structure.size() + 1, o3 = o2 + chords.size() + 1;
  return HexBytes("F0 04") + Offset16(o1) + Offset16(o2) + Offset16(o3) +
         structure + '\xF2' + chords + '\xF2' + tempo + '\xF2';
}

// 999 measures of 4/4, each ending a repeat of 126 (pairing with the
// latest start) and starting a new one, so that the expansion reaches its
// limit; a chord on every beat and a tempo ramp on every beat. The streams
// fit the 16-bit section offsets.
std::string LongestBackingTrack() {
  std::string structure = HexBytes("F7 1C F9 00");
  for (int m = 2; m <= 999; ++m)
    structure += HexBytes("C0 01 F9 7E F9 00 F4") + static_cast<char>(m % 2);
  std::string chords = Repeat(HexBytes("D5 47 E7 00 80 01"), 24000);
  std::string tempo = Repeat(HexBytes("F6 00 8A 03 80 01"), 24000);
  return Backing(structure, chords, tempo);
}

void Write(const std::filesystem::path& dir, const std::string& target,
           const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir / target);
  std::ofstream(dir / target / name, std::ios::binary) << bytes;
  if (bytes.size() > kMaxInput)
    std::fprintf(stderr, "%s/%s is %zu bytes, more than 1 MiB\n",
                 target.c_str(), name.c_str(), bytes.size());
}

// A Normal library with one pattern whose chord part holds as many notes
// at once as fit into size bytes.
std::string DenseLibrary(size_t size) {
  SamplePattern pattern = vortan::test::SamplePatterns("Normal").front();
  pattern.parts[0] =
      Repeat(HexBytes("D0 5F 3C 50 D0 5F 40 50"), size - 700) + '\xF2';
  return vortan::test::PatternLibraryBytes({pattern});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_limit_inputs DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];

  // One recorded track of notes filling the image.
  std::string notes = HexBytes("F0 00") +
                      Repeat(HexBytes("81 C5 3C 64"), kMaxImage - 3) + '\xF2';
  Write(dir, "convert_capture_fuzzer", "longest_track", Capture(notes));
  // As many recorded tracks as fit, more than a MIDI file can number.
  Write(dir, "convert_capture_fuzzer", "most_tracks",
        Capture(Repeat(HexBytes("F0 00 C5 3C 64 F2"), kMaxImage)));
  // The longest backing track, then notes up to the end of the image.
  std::string backing = LongestBackingTrack();
  std::string song =
      backing + HexBytes("F0 01") +
      Repeat(HexBytes("81 C5 3C 64"), kMaxImage - backing.size() - 3) + '\xF2';
  Write(dir, "convert_capture_fuzzer", "longest_backing", Capture(song));
  // A structure stream of measure advances only, as long as it can be.
  std::string advances =
      Backing(Repeat(HexBytes("C0 01"), 65000), "", "") +
      Repeat(HexBytes("F0 09") + Offset16(8) + Offset16(0xFFFF) +
                 Offset16(0xFFFF) + Repeat(HexBytes("CF 7F"), 60000) + '\xF2',
             kMaxImage - 65100);
  Write(dir, "convert_capture_fuzzer", "many_backing_headers",
        Capture(advances));

  // The longest streams: the structure of the longest backing track, then
  // chord and tempo events on every beat up to 1 MiB.
  std::string structure = backing.substr(8, backing.find('\xF2') - 8);
  std::string streams = HexBytes("78 00 00 01") + structure + '\xF2';
  size_t half = (kMaxInput - streams.size()) / 2;
  streams += Repeat(HexBytes("D5 47 E7 00 D2 0D 80 01"), half - 8) + '\xF2';
  streams += Repeat(HexBytes("F6 01 FF 7F 80 01"), half - 8) + '\xF2';
  Write(dir, "backing_streams_fuzzer", "longest_streams", streams);

  // The longest backing track as a bare song image.
  Write(dir, "convert_song_image_fuzzer", "longest_backing",
        HexBytes("78 00 00 01") + song);

  // The longest backing track over a pattern as dense as the rest allows.
  std::string shortSong = Capture(backing);
  Write(
      dir, "convert_with_libraries_fuzzer", "dense_pattern",
      shortSong + "#LB#\x01" + DenseLibrary(kMaxInput - shortSong.size() - 8));

  // The worst inputs of the benchmarks, their libraries as large as the
  // layout leaves room for (all of them Normal libraries).
  for (const vortan::fuzz::WorstInput& worst :
       vortan::fuzz::WorstInputs(kMaxInput - 64 * 1024)) {
    std::string input = worst.files.at("SONG.EX");
    for (const auto& [name, bytes] : worst.files)
      if (name != "SONG.EX") input += "#LB#\x01" + bytes;
    Write(dir, "convert_with_libraries_fuzzer", worst.name, input);
  }

  // One pattern whose event data fills the dump, and a dump of patterns
  // numbered 0 to 255.
  std::string longPattern = std::string(1, '\x00') + std::string(40, '\x1C') +
                            Repeat(HexBytes("C0 3C 64"), kMaxImage - 100) +
                            HexBytes("F2 F1 F8");
  Write(dir, "patbank_fuzzer", "longest_pattern",
        vortan::test::PatternCapture(longPattern));
  std::string numbers;
  for (int n = 0; numbers.size() < kMaxImage - 200; n = (n + 1) % 248)
    numbers += std::string(1, static_cast<char>(n)) + std::string(40, '\x1C') +
               HexBytes("C0 3C 64 F2 F1");
  Write(dir, "patbank_fuzzer", "many_patterns",
        vortan::test::PatternCapture(numbers + '\xF8'));
  return 0;
}
