#include "accomp/pattern_library.h"

#include "io/find_ignoring_case.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr const char* kSectionNames[kSectionKindCount] = {
    "Intro", "Normal", "Vari", "Fill1", "Fill2", "Ending", "User"};

std::string LibraryPath(const std::string& directory, uint8_t section) {
  return JoinPath(directory, std::string(SectionName(section)) + ".$LB");
}

}  // namespace

const char* SectionName(uint8_t sectionKind) {
  return sectionKind < kSectionKindCount ? kSectionNames[sectionKind] : "";
}

PatternLibrary OpenPatternLibraries(FileSystem& fs, ProgressConsole& console,
                                    const std::string& directory) {
  PatternLibrary library;
  for (uint8_t section = 0; section < kSectionKindCount; ++section) {
    try {
      library.files_[section] = OpenIgnoringCase(
          fs, LibraryPath(directory, section), std::string::npos);
    } catch (const VortanError&) {
      console.WriteLine(std::string("Pattern[") + SectionName(section) +
                        "] Not Exist!");
      continue;
    }
    uint8_t index[kIndexSize];
    library.files_[section]->Read(index, kIndexSize);
    library.fileSizes_[section] = library.files_[section]->Size();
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

IndexEntry PatternLibrary::Entry(uint8_t section, uint8_t pattern) const {
  if (section >= kSectionKindCount || pattern >= kPatternsPerLibrary)
    return kNoIndexEntry;
  return index_[Key(section, pattern)];
}

BinaryFile& PatternLibrary::File(uint8_t section) {
  if (section >= kSectionKindCount || !files_[section])
    throw VortanError(kGeneralFailure, "no pattern library open for section " +
                                           std::to_string(section));
  return *files_[section];
}

std::optional<PatternHeader> PatternLibrary::ReadHeader(uint8_t section,
                                                        uint8_t pattern) {
  if (!HasPattern(section, pattern)) return std::nullopt;
  std::optional<PatternHeader>& header = headers_[Key(section, pattern)];
  if (!header) {
    BinaryFile& file = File(section);
    uint8_t bytes[kRecordHeaderSize];
    file.Seek(Entry(section, pattern).recordOffset);
    file.Read(bytes, sizeof bytes);
    header = DecodePatternHeader(bytes);
  }
  return header;
}

const std::string& PatternLibrary::ReadName(uint8_t section, uint8_t pattern) {
  static const std::string kNoName;
  if (!HasPattern(section, pattern)) return kNoName;
  auto known = names_.find(Key(section, pattern));
  if (known != names_.end()) return known->second;
  BinaryFile& file = File(section);
  std::string read(kRecordNameLength, '\0');
  file.Seek(int64_t{Entry(section, pattern).recordOffset} + kRecordNameAt);
  file.Read(reinterpret_cast<uint8_t*>(read.data()), read.size());
  return names_.emplace(Key(section, pattern), std::move(read)).first->second;
}

}  // namespace vortan
