#include "io/file_system.h"

#include "io/vortan_error.h"

namespace vortan {

std::unique_ptr<FileHandle> FileSystem::OpenIfPresent(const std::string& path) {
  try {
    return Open(path, OpenMode::kRead);
  } catch (const VortanError&) {
    return nullptr;
  }
}

}  // namespace vortan
