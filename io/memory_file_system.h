#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// An open file whose bytes are held in memory and shared with the file
// system that made it, so a removed file stays readable through it. Reading
// past the end delivers nothing, writing through a file opened for reading
// is error 101, and any use after Close() is error 100.
class MemoryFile : public FileHandle {
 public:
  MemoryFile(std::shared_ptr<std::string> data, std::string name,
             bool writable);

  size_t Read(uint8_t* data, size_t size) override;
  void Write(const uint8_t* data, size_t size) override;
  void Seek(int64_t position) override;
  int64_t Size() override;
  void Close() override;

 private:
  void RequireOpen(const char* operation) const;

  std::shared_ptr<std::string> data_;
  std::string name_;
  bool writable_;
  size_t position_ = 0;
};

// Files held in memory under any name, private to their owner and gone with
// it: the intermediate data of a run (the song image, the backing
// sections) never reaches the disk. There are no folders; a name is just a
// name.
class MemoryFileSystem : public FileSystem {
 public:
  // Opening a missing file for reading is error 2; creating an existing
  // one with kCreateNew error 80.
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override;
  // Removing or renaming a missing file is error 2.
  void Remove(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  // Both names share the bytes, as hard links do.
  void Link(const std::string& from, const std::string& to) override;
  // The names in the folder dir ("" for names without a folder).
  std::vector<std::string> ListDirectory(const std::string& dir) override;

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

}  // namespace vortan
