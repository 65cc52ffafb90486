#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "capture/pattern_library_format.h"
#include "capture/section_kind.h"
#include "io/binary_file.h"
#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

// The index entry of a pattern number no library holds.
constexpr IndexEntry kNoIndexEntry{-1, 0};

// The seven section libraries of a run with their pattern indexes. Lookups
// with a section kind above 6 or a pattern number above 99 find nothing.
// What a record holds never changes during a run, so the header and name
// of each pattern are read once and remembered.
class PatternLibrary {
 public:
  PatternLibrary() { index_.fill(kNoIndexEntry); }
  PatternLibrary(PatternLibrary&&) = default;
  PatternLibrary& operator=(PatternLibrary&&) = default;

  IndexEntry Entry(SectionKind section, uint8_t pattern) const;
  // The pattern is there for the measure table and the renderer.
  bool HasPattern(SectionKind section, uint8_t pattern) const {
    return Entry(section, pattern).recordLength != 0;
  }
  // The section's library file was found and opened.
  bool IsOpen(SectionKind section) const {
    return IsSectionKind(section) && files_[SectionIndex(section)].has_value();
  }
  // The file of a section that is open; only asked for present patterns.
  BinaryFile& File(SectionKind section);
  // The size of that file, read once when it was opened.
  int64_t FileSize(SectionKind section) const {
    return IsSectionKind(section) ? fileSizes_[SectionIndex(section)] : 0;
  }

  // The header of a present pattern, read as 4/4 when its numerator or
  // denominator is 0; nullopt when the pattern is absent.
  std::optional<PatternHeader> ReadHeader(SectionKind section, uint8_t pattern);
  // The 8 characters of a present pattern's name.
  const std::string& ReadName(SectionKind section, uint8_t pattern);

 private:
  friend PatternLibrary OpenPatternLibraries(FileSystem& fs,
                                             ProgressConsole& console,
                                             const std::string& directory);
  friend void ClosePatternLibraries(PatternLibrary& library);

  static int Key(SectionKind section, uint8_t pattern) {
    return static_cast<int>(SectionIndex(section)) * kPatternsPerLibrary +
           pattern;
  }

  std::array<std::optional<BinaryFile>, kSectionKindCount> files_;
  std::array<int64_t, kSectionKindCount> fileSizes_{};
  std::array<IndexEntry, kSectionKindCount * kPatternsPerLibrary> index_;
  std::array<std::optional<PatternHeader>,
             kSectionKindCount * kPatternsPerLibrary>
      headers_;
  // By key; only the few names a song shows are ever read, so they are not
  // a table of every pattern (which a run would have to clear first).
  std::map<int, std::string> names_;
};

// Opens the seven files (whatever the case of their letters) in directory
// ("" = the current one) and reads their indexes. A file that cannot be
// opened gives the progress line "Pattern[" name "] Not Exist!" on console
// and leaves its section without patterns. An index cut short throws
// IoError 100.
PatternLibrary OpenPatternLibraries(FileSystem& fs, ProgressConsole& console,
                                    const std::string& directory);

// Closes every open file; a failed close throws.
void ClosePatternLibraries(PatternLibrary& library);

}  // namespace vortan
