/*
 * Feeds the capture's decoded blocks byte by byte through a PatternDumpCopier into a staged file,
 * then goes back to write the index, which is known only once the records are in place.
 */
#include "library_builder/build_pattern_library.h"

#include "capture/capture_header.h"
#include "capture/data_blocks.h"
#include "io/staged_file.h"
#include "library_builder/pattern_dump_copier.h"
#include "library_builder/pattern_index.h"

namespace vortan {

StagedFile BuildPatternLibrary(FileSystem& fs, BinaryFile& capture,
                               const std::string& baseName,
                               ProgressConsole& console) {
  capture.Seek(kPatternBlocksStart);
  StagedFile staged(fs, baseName + ".$LB");
  BinaryFile& library = staged.file();
  // Leaves room for the index. The copier takes record offsets from the file position, so this
  // comes before the first Feed.
  library.Seek(kIndexSize);
  PatternDumpCopier copier(library, console, capture.name());
  ReadDataBlocks(capture, [&copier](const BlockPayload& payload) {
    for (uint8_t byte : payload) copier.Feed(byte);
  });
  library.Seek(0);
  WritePatternIndex(library, copier.index());
  return staged;
}

}  // namespace vortan
