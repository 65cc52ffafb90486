// Writes the worst inputs (worst_inputs.h) for measuring the bounds on time
// and memory.
//
//   write_worst_inputs DIR                    DIR/<name>/SONG.EX and libraries
//   write_worst_inputs empty-blocks FILE SIZE a capture of empty blocks
//   write_worst_inputs dense-notes FILE SIZE  a capture of one dense track
//
// SIZE is in bytes (a suffix M or G: MiB or GiB). Prints one line per input.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/worst_inputs.h"

namespace {

size_t Size(const std::string& text) {
  size_t size = std::strtoull(text.c_str(), nullptr, 10);
  if (text.back() == 'M') size <<= 20;
  if (text.back() == 'G') size <<= 30;
  return size;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: write_worst_inputs DIR\n"
      "       write_worst_inputs empty-blocks|dense-notes FILE SIZE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fuzz = vortan::fuzz;
  if (argc == 2) {
    for (const fuzz::WorstInput& input : fuzz::WorstInputs()) {
      std::filesystem::path dir = std::filesystem::path(argv[1]) / input.name;
      std::filesystem::create_directories(dir);
      for (const auto& [name, bytes] : input.files)
        std::ofstream(dir / name, std::ios::binary) << bytes;
      std::printf("%s: %s\n", input.name.c_str(), input.what.c_str());
    }
    return 0;
  }
  if (argc != 4) return Usage();
  std::string kind = argv[1];
  std::ofstream out(argv[2], std::ios::binary);
  if (kind == "empty-blocks") {
    fuzz::WriteEmptyBlocksCapture(out, Size(argv[3]));
  } else if (kind == "dense-notes") {
    fuzz::WriteDenseNotesCapture(out, Size(argv[3]));
  } else {
    return Usage();
  }
  return out ? 0 : 1;
}
