/*
 * Supplies FileSystem defaults that rest on its other virtual calls.
 */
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

void FileSystem::VisitDirectory(
    const std::string& dir,
    const std::function<void(std::string_view)>& visit) {
  // The listing is complete before the first visit, so visit may change the directory.
  for (const std::string& name : ListDirectory(dir)) visit(name);
}

}  // namespace vortan
