#pragma once

#include <cstdint>
#include <string>

#include "io/binary_file.h"
#include "io/progress_console.h"
#include "library_builder/pattern_index.h"

namespace vortan {

// Copies the patterns of an all-pattern dump (laid out as
// capture/pattern_library_format.h describes) into a pattern library file.
// The dump arrives one decoded payload byte at a time. Of the dump head the
// record keeps the time signature (unpacked into numerator and denominator)
// and the 21 bytes from the last bar index to the program bytes; the event
// data is copied as it stands.
class PatternDumpCopier {
 public:
  // Records are written to library from its current position on; warnings
  // about the dump go to console as "capture: warning: ...".
  PatternDumpCopier(BinaryFile& library, ProgressConsole& console,
                    std::string capture);

  void Feed(uint8_t byte);
  const PatternIndex& index() const { return index_; }

 private:
  void StartPatternOrEndList(uint8_t byte);
  void ClosePattern();
  void Copy(uint8_t byte);
  void Warn(const std::string& text);

  BinaryFile& library_;
  ProgressConsole& console_;
  std::string capture_;
  PatternIndex index_{};
  // -1 once the list has ended, 0 before a pattern number, then 1 for the
  // first byte of the dump head up to 1 + the head's size for the event
  // data, where it stops counting, so event data may be of any length.
  int dumpState_ = 0;
  int currentPattern_ = -1;  // -1 while no indexed pattern is being copied
  bool skipping_ = false;    // a pattern without index entry is under way
};

}  // namespace vortan
