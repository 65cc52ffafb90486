// The folders of file systems that have no handle for an open folder: each
// entry is reached through the file system by its whole path.

#include "io/file_system.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

class PathFolder : public Folder {
 public:
  PathFolder(FileSystem& fs, std::string dir) : fs_(fs), dir_(std::move(dir)) {}

  std::unique_ptr<FileHandle> CreateNew(const std::string& name,
                                        const std::string&) override {
    return fs_.Open(PathOf(name), OpenMode::kCreateNew);
  }
  void Remove(const std::string& name) override { fs_.Remove(PathOf(name)); }
  bool RemoveUnlessInUse(const std::string& name) override {
    fs_.Remove(PathOf(name));
    return true;
  }
  void Rename(const std::string& from, const std::string& to) override {
    fs_.Rename(PathOf(from), PathOf(to));
  }
  LinkResult Link(const std::string& name, const std::string& to) override {
    try {
      fs_.Link(PathOf(name), PathOf(to));
      return LinkResult::kLinked;
    } catch (const IoError& error) {
      if (error.number() == kFileNotFound) return LinkResult::kNoSuchFile;
      return error.number() == kFileExists ? LinkResult::kNameTaken
                                           : LinkResult::kNotLinked;
    }
  }
  // Whole paths tell no free name from a file that may be replaced.
  Occupant Examine(const std::string& name) override {
    return fs_.MayReplace(PathOf(name)) ? Occupant::kReplaceable
                                        : Occupant::kKept;
  }
  std::vector<std::string> List() override { return fs_.ListDirectory(dir_); }
  std::string PathOf(const std::string& name) const override {
    return JoinPath(dir_, name);
  }

 private:
  FileSystem& fs_;
  std::string dir_;
};

}  // namespace

void FileSystem::Link(const std::string& from, const std::string& to) {
  throw IoError(kAccessDenied, "cannot link", from + " to " + to);
}

LinkResult Folder::NameUnnamed(FileHandle&, const std::string& to) {
  throw IoError(kAccessDenied, "cannot link", PathOf(to));
}

bool Folder::RemoveIfStill(FileHandle&, const std::string&) { return false; }

std::unique_ptr<Folder> FileSystem::OpenFolder(const std::string& dir) {
  return std::make_unique<PathFolder>(*this, dir);
}

}  // namespace vortan
