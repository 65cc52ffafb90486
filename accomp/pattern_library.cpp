#include "accomp/pattern_library.h"

#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr const char* kSectionNames[kSectionKindCount] = {
    "Intro", "Normal", "Vari", "Fill1", "Fill2", "Ending", "User"};

constexpr int kNameOffset = 3;
constexpr int kNameLength = 8;

std::string LibraryPath(const std::string& directory, uint8_t section) {
  std::string name = std::string(SectionName(section)) + ".$LB";
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

IndexEntry DecodeIndexEntry(const uint8_t* bytes) {
  uint32_t offset = bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                    static_cast<uint32_t>(bytes[3]) << 24;
  IndexEntry entry;
  entry.recordOffset = static_cast<int32_t>(offset);
  entry.recordLength = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
  return entry;
}

}  // namespace

const char* SectionName(uint8_t sectionKind) {
  return sectionKind < kSectionKindCount ? kSectionNames[sectionKind] : "";
}

PatternLibrary OpenPatternLibraries(RunState& run) {
  PatternLibrary library;
  for (uint8_t section = 0; section < kSectionKindCount; ++section) {
    std::string path = FindIgnoringCase(
        run.fs, LibraryPath(run.libraryDirectory, section), std::string::npos);
    try {
      library.files_[section] = BinaryFile::OpenForReading(run.fs, path);
    } catch (const VortanError&) {
      run.console.WriteLine(std::string("Pattern[") + SectionName(section) +
                            "] Not Exist!");
      continue;
    }
    uint8_t index[kIndexSize];
    library.files_[section]->Read(index, kIndexSize);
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
    return IndexEntry();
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
    uint8_t bytes[3];
    file.Seek(Entry(section, pattern).recordOffset);
    file.Read(bytes, sizeof bytes);
    PatternHeader read;
    if (bytes[0] != 0 && bytes[1] != 0) {
      read.numerator = bytes[0];
      read.denominator = bytes[1];
    }
    read.lastBarIndex = bytes[2];
    header = read;
  }
  return header;
}

const std::string& PatternLibrary::ReadName(uint8_t section, uint8_t pattern) {
  static const std::string kNoName;
  if (!HasPattern(section, pattern)) return kNoName;
  std::optional<std::string>& name = names_[Key(section, pattern)];
  if (!name) {
    BinaryFile& file = File(section);
    std::string read(kNameLength, '\0');
    file.Seek(int64_t{Entry(section, pattern).recordOffset} + kNameOffset);
    file.Read(reinterpret_cast<uint8_t*>(read.data()), read.size());
    name = std::move(read);
  }
  return *name;
}

}  // namespace vortan
