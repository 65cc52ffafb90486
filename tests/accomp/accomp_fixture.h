#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accomp/backing_sections.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/song_header.h"
#include "io/binary_file.h"
#include "tests/support/conversion_check.h"
#include "tests/support/in_memory_file_system.h"
#include "tests/support/pattern_library_builder.h"
#include "tests/support/recording_output.h"

namespace vortan::test {

// A pattern with the given header and no parts.
inline LibraryPattern Pattern(uint8_t number, uint8_t numerator,
                              uint8_t denominator, uint8_t lastBarIndex) {
  LibraryPattern pattern;
  pattern.number = number;
  pattern.numerator = numerator;
  pattern.denominator = denominator;
  pattern.lastBarIndex = lastBarIndex;
  return pattern;
}

// A run of the song "song" on files in memory: libraries, backing streams
// and song header set by the test.
struct AccompFixture {
  InMemoryFileSystem fs;
  RecordingConsole console;
  RunContext run{fs, console, "song", ""};
  SongHeader header;
  BackingSections sections;  // handed over to the stage under test

  AccompFixture() {
    SetTempo(120);
    SetStart(1, 0);  // Normal pattern 0
  }

  void SetTempo(uint8_t bpm) { header.bytes[33] = bpm; }
  void SetStart(uint8_t section, uint8_t pattern, bool userFlag = false) {
    header.bytes[35] = userFlag ? 1 : 0;
    header.bytes[36] = pattern;
    header.bytes[37] = section;
  }

  void SetSongName(const std::string& name) {
    std::copy(name.begin(), name.end(), header.bytes.begin() + 1);
  }

  void PutLibrary(const std::string& section,
                  const std::vector<LibraryPattern>& patterns) {
    fs.Put(section + ".$LB", PatternLibraryFile(patterns));
  }

  // Backing stream p (1 structure, 2 chords, 3 tempo), as the splitter
  // cuts it: the file "song.$Sp", open at its first byte.
  void PutStream(int p, const std::string& bytes) {
    sections.streams[p - 1] = SectionFile("song.$S" + std::to_string(p), bytes);
  }

  // The sections put so far, handed over; the next stage starts afresh.
  BackingSections TakeSections() { return std::exchange(sections, {}); }

  // Runs write on a fresh output and returns the text and MIDI forms of the
  // tracks it was handed.
  template <typename Write>
  std::pair<std::string, std::string> Written(Write write) {
    RecordingOutput recorded;
    write(recorded.output());
    return {recorded.text(), recorded.midi()};
  }
};

}  // namespace vortan::test
