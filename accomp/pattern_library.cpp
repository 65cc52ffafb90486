/*
 * Looks patterns up in the section libraries: the indexes are loaded once on opening, while
 * headers and names are fetched on demand. Every lookup goes through the index in memory, and an
 * entry with record length 0 stands for an absent pattern, whether its file is missing or its
 * number is out of range. ReadHeader and ReadName touch the file only when their cache has no
 * answer, and seek first because they share one file position per section.
 */
#include "accomp/pattern_library.h"

#include "io/find_ignoring_case.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

std::string LibraryPath(const std::string& directory, SectionKind section) {
  return JoinPath(directory, std::string(SectionName(section)) + ".$LB");
}

}  // namespace

PatternLibrary OpenPatternLibraries(FileSystem& fs, ProgressConsole& console,
                                    const std::string& directory) {
  PatternLibrary library;
  for (SectionKind section : kSectionKinds) {
    std::optional<BinaryFile>& file = library.files_[SectionIndex(section)];
    file = OpenIgnoringCaseIfPresent(fs, LibraryPath(directory, section),
                                     std::string::npos);
    // The constructor has filled the index with kNoIndexEntry, so skipping a section leaves all
    // its patterns absent.
    if (!file) {
      console.WriteLine("Pattern[" + std::string(SectionName(section)) +
                        "] Not Exist!");
      continue;
    }
    uint8_t index[kIndexSize];
    file->Read(index, kIndexSize);
    library.fileSizes_[SectionIndex(section)] = file->Size();
    for (int pattern = 0; pattern < kPatternsPerLibrary; ++pattern) {
      library.index_[PatternLibrary::Key(section, pattern)] =
          DecodeIndexEntry(index + pattern * kIndexEntrySize);
    }
  }
  return library;
}

void ClosePatternLibraries(PatternLibrary& library) {
  for (std::optional<BinaryFile>& file : library.files_) {
    if (file) file->Close();
  }
}

IndexEntry PatternLibrary::Entry(SectionKind section, uint8_t pattern) const {
  // This check must come before Key: pattern 100 of section index 0 would give key 100, which is
  // pattern 0 of section index 1.
  if (!IsSectionKind(section) || pattern >= kPatternsPerLibrary)
    return kNoIndexEntry;
  return index_[Key(section, pattern)];
}

BinaryFile& PatternLibrary::File(SectionKind section) {
  if (!IsOpen(section))
    throw VortanError(kGeneralFailure,
                      "no pattern library open for section " +
                          std::to_string(SectionIndex(section)));
  return *files_[SectionIndex(section)];
}

std::optional<PatternHeader> PatternLibrary::ReadHeader(SectionKind section,
                                                        uint8_t pattern) {
  // Also keeps Key within the array and File from throwing, since only an opened section has
  // entries with a length.
  if (!HasPattern(section, pattern)) return std::nullopt;
  std::optional<PatternHeader>& header = headers_[Key(section, pattern)];
  // header refers to the cache slot itself, so assigning it below is what remembers the result.
  if (!header) {
    BinaryFile& file = File(section);
    uint8_t bytes[kRecordHeaderSize];
    file.Seek(Entry(section, pattern).recordOffset);
    file.Read(bytes, sizeof bytes);
    header = DecodePatternHeader(bytes);
  }
  return header;
}

const std::string& PatternLibrary::ReadName(SectionKind section,
                                            uint8_t pattern) {
  // Static because a reference is returned, which must outlive the call.
  static const std::string kNoName;
  if (!HasPattern(section, pattern)) return kNoName;
  auto known = names_.find(Key(section, pattern));
  if (known != names_.end()) return known->second;
  BinaryFile& file = File(section);
  std::string read(kRecordNameLength, '\0');
  // Widened to 64 bits before the addition, so that a large record offset cannot overflow.
  file.Seek(int64_t{Entry(section, pattern).recordOffset} + kRecordNameAt);
  file.Read(reinterpret_cast<uint8_t*>(read.data()), read.size());
  // Map nodes stay in place, so references handed out earlier survive later insertions.
  return names_.emplace(Key(section, pattern), std::move(read)).first->second;
}

}  // namespace vortan
