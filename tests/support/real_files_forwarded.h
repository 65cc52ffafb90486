/*
 * Passes each file operation unchanged to the object that RealFileSystem() returns and keeps no
 * state of its own, so results and exceptions reach the caller as they are. A subclass changes
 * just the calls it overrides. The handles and folders returned are the real ones, so work done
 * through them bypasses the subclass unless it wraps them as well.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan::test {

// The operating system's files, every call handed on: a test overrides the
// calls it means to disturb.
class RealFilesForwarded : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    return RealFileSystem().Open(path, mode);
  }
  void Remove(const std::string& path) override {
    RealFileSystem().Remove(path);
  }
  void Rename(const std::string& from, const std::string& to) override {
    RealFileSystem().Rename(from, to);
  }
  void Link(const std::string& from, const std::string& to) override {
    RealFileSystem().Link(from, to);
  }
  bool MayReplace(const std::string& path) override {
    return RealFileSystem().MayReplace(path);
  }
  std::vector<std::string> ListDirectory(const std::string& dir) override {
    return RealFileSystem().ListDirectory(dir);
  }
  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override {
    return RealFileSystem().OpenFolder(dir);
  }
};

}  // namespace vortan::test
