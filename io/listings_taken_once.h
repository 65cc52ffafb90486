#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// A file system that reads each directory's entries once and shows that
// listing to every later visit, and otherwise is the one it wraps. A batch
// of conversions looks for the same missing libraries in one folder for
// every song; with this it reads the folder once instead of once per song
// and library. Entries made or removed after the first visit are not seen,
// so it suits a run that reads folders but never adds to what it looks
// for in them (its results are never looked up by a case-free name).
// Shared by threads: visits may come from any of them at once.
class ListingsTakenOnce : public FileSystem {
 public:
  explicit ListingsTakenOnce(FileSystem& inner) : inner_(inner) {}

  // The listing of dir as the first visit found it (nothing when it could
  // not be read then).
  void VisitDirectory(
      const std::string& dir,
      const std::function<void(std::string_view)>& visit) override;

  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    return inner_.Open(path, mode);
  }
  std::unique_ptr<FileHandle> OpenIfPresent(const std::string& path) override {
    return inner_.OpenIfPresent(path);
  }
  void Remove(const std::string& path) override { inner_.Remove(path); }
  void Rename(const std::string& from, const std::string& to) override {
    inner_.Rename(from, to);
  }
  bool MayReplace(const std::string& path) override {
    return inner_.MayReplace(path);
  }
  std::string SpelledOnDisk(const std::string& path) override {
    return inner_.SpelledOnDisk(path);
  }
  std::vector<std::string> ListDirectory(const std::string& dir) override {
    return inner_.ListDirectory(dir);
  }
  void Link(const std::string& from, const std::string& to) override {
    inner_.Link(from, to);
  }
  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override {
    return inner_.OpenFolder(dir);
  }

 private:
  const std::vector<std::string>& Listing(const std::string& dir);

  FileSystem& inner_;
  std::mutex mutex_;
  // A listing never changes once taken, and the map's nodes never move, so
  // a listing is read without the lock.
  std::map<std::string, std::vector<std::string>> listings_;
};

}  // namespace vortan
