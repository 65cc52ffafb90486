#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"
#include "io/memory_file_system.h"

namespace vortan {

// A file system that reads the files of another one and keeps every file
// written through it in memory: a conversion run on it reads the capture
// and the libraries from the disk and leaves nothing there, and its
// results can be read back from it.
class ResultsInMemory : public FileSystem {
 public:
  explicit ResultsInMemory(FileSystem& disk) : disk_(disk) {}

  // A file written here is read from memory; any other from the disk.
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override;
  // Only the files in memory are removed or renamed.
  void Remove(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  // The disk's folder, as the library search looks at it.
  std::vector<std::string> ListDirectory(const std::string& dir) override;
  void VisitDirectory(
      const std::string& dir,
      const std::function<void(std::string_view)>& visit) override;

  // The whole of a file written here; throws IoError 2 when there is none.
  std::string Contents(const std::string& path);

 private:
  FileSystem& disk_;
  MemoryFileSystem memory_;
};

}  // namespace vortan
