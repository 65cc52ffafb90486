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
  // Whether the folders opened for results answer from their listings.
  enum class ResultNames { kLookedUp, kFreeUnlessListed };

  // With kFreeUnlessListed, a folder opened by its handle (OpenFolder) is
  // listed at its first opening, and a name that listing lacks in any case
  // is free to it without a lookup (Folder::Examine): in a batch, each
  // lookup of a name not there yet waits for the folder's lock behind the
  // other jobs' new files. Free is only a hint: a result whose name was
  // taken since is put in place as over an earlier file, and one that meets
  // a folder there fails then, as it would at once. For a run that writes
  // each result name once.
  explicit ListingsTakenOnce(FileSystem& inner,
                             ResultNames resultNames = ResultNames::kLookedUp)
      : inner_(inner), resultNames_(resultNames) {}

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
  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override;

 private:
  const std::vector<std::string>& Listing(const std::string& dir);

  FileSystem& inner_;
  ResultNames resultNames_;
  std::mutex mutex_;
  // A listing never changes once taken, and the map's nodes never move, so
  // a listing is read without the lock. Sorted by names with ASCII letters
  // folded to lower case.
  std::map<std::string, std::vector<std::string>> listings_;
};

}  // namespace vortan
