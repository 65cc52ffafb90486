// Writes the seed corpora of the fuzz targets: the sample song of the
// robustness tests in its variants, and, when given the folder of the
// generated demo (its captures and the libraries patbank built from them),
// the demo song and its libraries.
//
//   fuzz_seed_corpus CORPUS_DIR [DEMO_DIR]    writes CORPUS_DIR/<target>/<seed>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "capture/section_kind.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/sample_song.h"

namespace {

namespace fs = std::filesystem;
using vortan::kSectionNames;
using vortan::test::SongCapture;

void Write(const fs::path& dir, const std::string& target,
           const std::string& name, const std::string& bytes) {
  fs::create_directories(dir / target);
  std::ofstream(dir / target / name, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The input of convert_with_libraries_fuzzer: the capture, then each
// library after "#LB#" and its section kind.
std::string WithLibraries(const std::string& capture,
                          const std::array<std::string, 7>& libraries) {
  std::string input = capture;
  for (size_t kind = 0; kind < libraries.size(); ++kind)
    if (!libraries[kind].empty())
      input +=
          "#LB#" + std::string(1, static_cast<char>(kind)) + libraries[kind];
  return input;
}

std::string HexDecoded(char high, char low) {
  auto value = [](char c) {
    return std::isdigit(c) ? c - '0' : (c | 32) - 'a' + 10;
  };
  return std::string(1, static_cast<char>(value(high) * 16 + value(low)));
}

// The song image of a song capture made by the capture builder or the demo:
// blocks of 525 bytes from offset 62, hexadecimal text from block byte 12.
std::string SongImageOf(const std::string& capture) {
  std::string image;
  for (size_t block = 62; block + 525 <= capture.size() && capture[block] == 4;
       block += 525)
    for (size_t i = 0; i < 256; ++i)
      image +=
          HexDecoded(capture[block + 12 + 2 * i], capture[block + 13 + 2 * i]);
  return image;
}

// The input of backing_streams_fuzzer for a song: four song header bytes,
// then the three backing streams, each ended by 0xF2, as the first backing
// header of the image points at them.
std::string BackingStreamsOf(const std::string& capture) {
  std::string image = SongImageOf(capture);
  std::string input = HexDecoded(capture[16 + 33], capture[16 + 34]) +
                      capture.substr(16 + 35, 3);
  for (size_t at = 0; at + 8 <= image.size(); ++at) {
    if (image[at] != '\xF0') continue;
    if (static_cast<uint8_t>(image[at + 1]) % 5 != 4) {
      at = image.find('\xF2', at);
      if (at == std::string::npos) break;
      continue;
    }
    for (int p = 0; p < 3; ++p) {
      size_t offset = static_cast<uint8_t>(image[at + 2 + 2 * p]) * 256 +
                      static_cast<uint8_t>(image[at + 3 + 2 * p]);
      if (offset > 0xFE00 || at + offset >= image.size()) break;
      size_t end = image.find('\xF2', at + offset);
      input += image.substr(at + offset, end - at - offset) + '\xF2';
    }
    break;
  }
  return input;
}

// The input of convert_song_image_fuzzer: four song header bytes, then the
// song image.
std::string SongImageSeed(const std::string& capture) {
  return HexDecoded(capture[16 + 33], capture[16 + 34]) +
         capture.substr(16 + 35, 3) + SongImageOf(capture);
}

void SampleSeeds(const fs::path& dir) {
  SongCapture song = vortan::test::SampleSong();
  Write(dir, "convert_capture_fuzzer", "sample_song", song.Bytes());
  SongCapture recorded = song;
  recorded.image = song.image.substr(0, song.image.find("\xF0\x04"));
  Write(dir, "convert_capture_fuzzer", "recorded_tracks_only",
        recorded.Bytes());
  SongCapture empty = song;
  empty.image.clear();
  Write(dir, "convert_capture_fuzzer", "empty_image", empty.Bytes());

  std::array<std::string, 7> libraries;
  for (size_t kind = 0; kind < kSectionNames.size(); ++kind) {
    std::string name(kSectionNames[kind]);
    auto patterns = vortan::test::SamplePatterns(name);
    if (!patterns.empty())
      libraries[kind] = vortan::test::PatternLibraryBytes(patterns);
    if (!patterns.empty())
      Write(dir, "patbank_fuzzer", "sample_" + name,
            vortan::test::PatternCapture(vortan::test::PatternDump(patterns)));
  }
  Write(dir, "convert_with_libraries_fuzzer", "sample_song",
        WithLibraries(song.Bytes(), libraries));
  Write(dir, "backing_streams_fuzzer", "sample_song",
        BackingStreamsOf(song.Bytes()));
  Write(dir, "convert_song_image_fuzzer", "sample_song",
        SongImageSeed(song.Bytes()));
  Write(dir, "convert_song_image_fuzzer", "recorded_tracks_only",
        SongImageSeed(recorded.Bytes()));
}

void DemoSeeds(const fs::path& dir, const fs::path& demo) {
  std::array<std::string, 7> libraries;
  for (size_t kind = 0; kind < kSectionNames.size(); ++kind) {
    std::string section(kSectionNames[kind]);
    libraries[kind] = Read(demo / (section + ".$LB"));
    Write(dir, "patbank_fuzzer", "demo_" + section,
          Read(demo / (section + ".EX")));
  }
  std::string song = Read(demo / "DEMO.EX");
  Write(dir, "convert_capture_fuzzer", "demo_song", song);
  Write(dir, "backing_streams_fuzzer", "demo_song", BackingStreamsOf(song));
  Write(dir, "convert_song_image_fuzzer", "demo_song", SongImageSeed(song));
  Write(dir, "convert_with_libraries_fuzzer", "demo_song",
        WithLibraries(song, libraries));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: fuzz_seed_corpus CORPUS_DIR [DEMO_DIR]\n");
    return 2;
  }
  SampleSeeds(argv[1]);
  if (argc == 3) DemoSeeds(argv[1], argv[2]);
  return 0;
}
