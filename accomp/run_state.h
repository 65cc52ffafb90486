#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "capture/song_header.h"
#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/memory_file_system.h"
#include "io/progress_console.h"

namespace vortan {

constexpr int kBackingSectionCount = 3;

// Everything the stages of one conversion share. Made afresh for every run.
struct RunState {
  RunState(FileSystem& fs, ProgressConsole& console, std::string baseName)
      : fs(fs),
        console(console),
        baseName(baseName),
        outputBase(std::move(baseName)) {}

  FileSystem& fs;
  ProgressConsole& console;
  std::string baseName;  // capture path without extension
  std::string
      libraryDirectory;    // where the pattern libraries are; "" = current
  std::string outputBase;  // results' path without extension
  int32_t startTime = 0;
  uint32_t trackCount = 1;  // at most 65535 (the MThd field)
  std::array<bool, kBackingSectionCount> backingFlags{};
  SongHeader songHeader;
  // The run's intermediate files (the song image, the backing sections),
  // held in memory.
  MemoryFileSystem scratch;
  // The backing sections cut out of the song image (structure, chord and
  // tempo stream), open and positioned at their first byte while present.
  std::array<std::optional<BinaryFile>, kBackingSectionCount> backingSections;

  // base name + extension, e.g. FileName(".EX").
  std::string FileName(const std::string& extension) const {
    return baseName + extension;
  }
  // output base + extension, e.g. ResultName(".MID").
  std::string ResultName(const std::string& extension) const {
    return outputBase + extension;
  }
};

}  // namespace vortan
