#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan::test {

// Files held in memory, for fuzzing and for tests that run many conversions
// and must neither touch nor depend on the disk. Behaves like the real file
// system where the core can tell: opening a missing file is error 2, a file
// in a missing directory error 3, a directory opened for reading error 2,
// creating a new file or link under a taken name error 80, writing through a
// handle opened for reading error 101, a file stays readable through open
// handles after it is removed or renamed.
//
// Directories: "" (the current one) always exists; another exists once it
// was added with AddDirectory or holds a file.
class InMemoryFileSystem : public FileSystem {
 public:
  // Creates or replaces a file with the given content.
  void Put(const std::string& path, std::string bytes);
  void AddDirectory(const std::string& dir);
  bool Exists(const std::string& path) const;
  // The content of a file; nullopt when there is none.
  std::optional<std::string> Contents(const std::string& path) const;
  // Every file path with its content, sorted by path.
  std::map<std::string, std::string> Snapshot() const;

  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override;
  void Remove(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  // Both names share the bytes, as hard links do.
  void Link(const std::string& from, const std::string& to) override;
  bool MayReplace(const std::string& path) override;
  std::vector<std::string> ListDirectory(const std::string& dir) override;

 private:
  bool DirectoryExists(const std::string& dir) const;

  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> directories_;
};

}  // namespace vortan::test
