#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// Lets the conversion stages run for a look inside a capture without
// touching the disk: every file they create (song image, backing streams,
// temporaries, a library built from an all-pattern capture) lives in memory
// until the object goes, and reading looks there first, then in the
// underlying file system. Removing and renaming are allowed only for files
// made here.
class ScratchFileSystem : public FileSystem {
 public:
  explicit ScratchFileSystem(FileSystem& underlying)
      : underlying_(underlying) {}

  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override;
  void Remove(const std::string& path) override;
  // Renames a file made here; the new name lives in memory too.
  void Rename(const std::string& from, const std::string& to) override;
  std::vector<std::string> ListDirectory(const std::string& dir) override;

  // The bytes of a file made here; empty when there is none.
  std::string Contents(const std::string& path) const;

 private:
  FileSystem& underlying_;
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

}  // namespace vortan
