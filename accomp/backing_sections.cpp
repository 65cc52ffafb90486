#include "accomp/backing_sections.h"

#include "io/memory_file_system.h"

namespace vortan {

BinaryFile SectionFile(const std::string& name, const std::string& bytes) {
  // The open file holds its bytes; the file system it was made in may go.
  MemoryFileSystem memory;
  BinaryFile file = BinaryFile::Create(memory, name);
  file.Write(bytes);
  file.Seek(0);
  return file;
}

}  // namespace vortan
