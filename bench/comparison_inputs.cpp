// Lays out conversion inputs as folders that vortan converts in place
// (SONG.EX and the pattern libraries beside it), so that two builds of
// vortan can be run on the same inputs and their results compared whole
// (scripts/compare-builds.sh).
//
//   comparison_inputs song DIR MEASURES REGIONS NOTES   a generated song
//   comparison_inputs cap DIR NOTES_PER_BAR              the song at the
//   measure cap comparison_inputs random DIR SEED                    a song of
//   random shape comparison_inputs fuzz TARGET INPUT DIR              a fuzz
//   target's input
//
// A fuzz input is laid out the way its target lays it out in memory.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/maximal_song.h"
#include "fuzz/fuzz_inputs.h"
#include "io/path.h"
#include "tests/support/temp_dir.h"

namespace vortan::bench {
namespace {

using Files = std::map<std::string, std::string>;

void WriteFolder(const std::string& dir, const Files& files) {
  for (const auto& [name, bytes] : files)
    test::WriteFile(JoinPath(dir, name), bytes);
}

Files SongFiles(const SongShape& shape) {
  GeneratedSong song = GenerateSong(shape);
  Files files = song.libraries;
  files["SONG.EX"] = song.capture;
  return files;
}

SongShape RandomShape(unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SongShape shape;
  shape.decodedMeasures = pick(10, 999);
  shape.repeatRegions = pick(0, 20);
  shape.recordedNotesPerTrack = pick(0, 3) == 0 ? 0 : pick(1, 20'000);
  shape.morePlays = pick(1, 8);
  shape.notesPerBar = 16 * pick(2, 4);
  return shape;
}

// The capture as SONG.EX beside its libraries.
Files FuzzInputFiles(const std::string& target, const std::string& input) {
  fuzz::InputFiles files;
  if (target == "convert_capture_fuzzer") {
    files = fuzz::CaptureInput(input);
  } else if (target == "convert_song_image_fuzzer") {
    files = fuzz::SongImageInput(input);
  } else if (target == "convert_with_libraries_fuzzer") {
    files = fuzz::WithLibrariesInput(input);
  } else {
    throw std::invalid_argument("no input layout for " + target);
  }
  files.libraries["SONG.EX"] = files.capture;
  return files.libraries;
}

int Usage() {
  std::fprintf(stderr,
               "usage: comparison_inputs song DIR MEASURES REGIONS NOTES\n"
               "       comparison_inputs cap DIR NOTES_PER_BAR\n"
               "       comparison_inputs random DIR SEED\n"
               "       comparison_inputs fuzz TARGET INPUT DIR\n");
  return 2;
}

int Run(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "song" && argc == 6) {
    SongShape shape{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    WriteFolder(argv[2], SongFiles(shape));
  } else if (command == "cap" && argc == 4) {
    WriteFolder(argv[2], SongFiles(CapShape(std::atoi(argv[3]))));
  } else if (command == "random" && argc == 4) {
    WriteFolder(argv[2], SongFiles(RandomShape(std::atoi(argv[3]))));
  } else if (command == "fuzz" && argc == 5) {
    WriteFolder(argv[4], FuzzInputFiles(argv[2], test::ReadFile(argv[3])));
  } else {
    return Usage();
  }
  return 0;
}

}  // namespace
}  // namespace vortan::bench

int main(int argc, char** argv) { return vortan::bench::Run(argc, argv); }
