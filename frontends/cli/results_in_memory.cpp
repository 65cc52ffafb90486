/*
 * Lays a memory file system over a disk that is only read. Reads try memory first and then the
 * disk; other opens, removals and renames stay in memory. Folder listings come from the disk
 * alone, so files written here do not appear in them.
 */
#include "frontends/cli/results_in_memory.h"

#include "io/vortan_error.h"

namespace vortan {

std::unique_ptr<FileHandle> ResultsInMemory::Open(const std::string& path,
                                                  OpenMode mode) {
  if (mode != OpenMode::kRead) return memory_.Open(path, mode);
  try {
    return memory_.Open(path, mode);
  } catch (const IoError& error) {
    // Only a missing file sends the read on to the disk; another failure in memory reaches the
    // caller.
    if (error.number() != kFileNotFound) throw;
    return disk_.Open(path, mode);
  }
}

void ResultsInMemory::Remove(const std::string& path) { memory_.Remove(path); }

void ResultsInMemory::Rename(const std::string& from, const std::string& to) {
  memory_.Rename(from, to);
}

std::vector<std::string> ResultsInMemory::ListDirectory(
    const std::string& dir) {
  return disk_.ListDirectory(dir);
}

void ResultsInMemory::VisitDirectory(
    const std::string& dir,
    const std::function<void(std::string_view)>& visit) {
  disk_.VisitDirectory(dir, visit);
}

std::string ResultsInMemory::Contents(const std::string& path) {
  std::unique_ptr<FileHandle> file = memory_.Open(path, OpenMode::kRead);
  std::string bytes(static_cast<size_t>(file->Size()), '\0');
  size_t got = 0;
  // One Read may give fewer bytes than asked for, so the loop goes on until the buffer is full or
  // a read gives 0; resize then drops the unfilled tail.
  while (got < bytes.size()) {
    size_t n = file->Read(reinterpret_cast<uint8_t*>(bytes.data()) + got,
                          bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  file->Close();
  return bytes;
}

}  // namespace vortan
