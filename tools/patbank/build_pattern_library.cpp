/*
 * Streams the capture's block payloads byte by byte through a copier that writes the pattern
 * records and collects their index.
 */
#include "tools/patbank/build_pattern_library.h"

#include "capture/data_blocks.h"
#include "tools/patbank/pattern_dump_copier.h"
#include "tools/patbank/pattern_index.h"

namespace vortan {

void BuildPatternLibrary(FileSystem& fs, BinaryFile& capture,
                         const std::string& baseName,
                         ProgressConsole& console) {
  BinaryFile library = BinaryFile::Create(fs, baseName + ".$LB");
  // Leaves room for the index, which is complete only after the last record is copied.
  library.Seek(kIndexSize);
  PatternDumpCopier copier(library, console);
  ReadDataBlocks(capture, [&copier](const BlockPayload& payload) {
    for (uint8_t byte : payload) copier.Feed(byte);
  });
  library.Seek(0);
  WritePatternIndex(library, copier.index());
  library.Close();
}

}  // namespace vortan
