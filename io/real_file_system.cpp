#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

std::string ParentDirectory(const std::string& path) {
  std::string directory = DirectoryOf(path);
  return directory.empty() ? "." : directory;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A name that exists but is no regular file (a FIFO, a device, a
// directory) is "not found" for reading: reading it could block or read
// without end.
bool IsOtherThanRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The error number for a name that cannot be made or reached in a folder
// that exists: a missing entry on the way is a missing path.
int CreateErrorNumber(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EEXIST:
      return kFileExists;
    default:
      return kAccessDenied;
  }
}

// The system's error number for a file that cannot be opened or created.
int OpenErrorNumber(int error, const std::string& path) {
  if (error == ENOENT && IsDirectory(ParentDirectory(path)))
    return kFileNotFound;
  return CreateErrorNumber(error);
}

class PosixFile : public FileHandle {
 public:
  PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  size_t Read(uint8_t* data, size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_, data, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw IoError(kReadFailure, "cannot read", name_);
    }
  }

  void Write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      ssize_t put = ::write(fd_, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) throw IoError(kWriteFailure, "cannot write", name_);
      data += put;
      size -= static_cast<size_t>(put);
    }
  }

  void Seek(int64_t position) override {
    if (position < 0 || ::lseek(fd_, position, SEEK_SET) < 0)
      throw IoError(kReadFailure, "cannot seek in", name_);
  }

  int64_t Size() override {
    struct stat info;
    if (fstat(fd_, &info) != 0)
      throw IoError(kReadFailure, "cannot read the size of", name_);
    return info.st_size;
  }

  void Close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw IoError(kWriteFailure, "cannot close", name_);
  }

  int descriptor() const override { return fd_; }

 private:
  int fd_;
  std::string name_;
};

// Opens without blocking (a FIFO would wait for a writer) and keeps only a
// regular file: one open and one status call. O_NONBLOCK stays set, as it
// changes nothing for a regular file; O_NOCTTY keeps a terminal from
// becoming the program's. Null when there is no such file to read, with
// the open's error in openError (0 when the name is no regular file).
std::unique_ptr<FileHandle> TryOpenForReading(const std::string& path,
                                              int& openError) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    openError = errno;
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    openError = 0;
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd, path);
}

// The error number of a failed TryOpenForReading, worked out only then: a
// name that is no regular file is "not found", also where it may not be
// opened at all (a folder or a FIFO without read permission).
int ReadingErrorNumber(int openError, const std::string& path) {
  if (openError == 0 || IsOtherThanRegularFile(path)) return kFileNotFound;
  return OpenErrorNumber(openError, path);
}

std::unique_ptr<FileHandle> OpenForReading(const std::string& path) {
  int openError = 0;
  std::unique_ptr<FileHandle> file = TryOpenForReading(path, openError);
  if (!file)
    throw IoError(ReadingErrorNumber(openError, path), "cannot open", path);
  return file;
}

int RenameErrorNumber(int error, const std::string& from,
                      const std::string& to) {
  switch (error) {
    case ENOENT:
      return IsDirectory(ParentDirectory(from)) &&
                     IsDirectory(ParentDirectory(to))
                 ? kFileNotFound
                 : kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return kWriteFailure;
    default:
      return OpenErrorNumber(error, to);
  }
}

std::vector<std::string> SortedEntries(DIR* listing) {
  std::vector<std::string> names;
  if (listing == nullptr) return names;
  while (dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// The new file takes the permission bits, and where the process may the
// owner and group, of the file it is to replace (found as info). Only a
// courtesy: a file that cannot take them keeps the defaults.
void TakeAttributesOf(const struct stat& info, int fd) {
  if (!S_ISREG(info.st_mode)) return;
  // The owner first: changing it clears the set-id bits, and a failed
  // change of the owner may still leave the group.
  if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
    [[maybe_unused]] int ignored =
        ::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  }
  ::fchmod(fd, info.st_mode & 0777);
}

// The error number for an entry of a folder that cannot be renamed or
// linked.
int EntryErrorNumber(int error) {
  if (error == ENOENT) return kFileNotFound;
  if (error == ENOSPC || error == EDQUOT) return kWriteFailure;
  return CreateErrorNumber(error);
}

#ifdef O_TMPFILE
// Whether this process sees its open files in /proc, through which an
// unnamed file is given its name; checked once.
bool ProcessFilesReachable() {
  static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
  return reachable;
}
#endif

// A folder held open by its descriptor: names are resolved relative to it.
class RealFolder : public Folder {
 public:
  RealFolder(int fd, std::string dir) : fd_(fd), dir_(std::move(dir)) {}
  ~RealFolder() override { ::close(fd_); }

  std::unique_ptr<FileHandle> CreateNew(const std::string& name,
                                        const std::string& like) override {
    // O_EXCL also refuses to follow a symbolic link or to open a FIFO.
    int fd = ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                      0666);
    if (fd < 0)
      throw IoError(CreateErrorNumber(errno), "cannot create", PathOf(name));
    // Marks the file as in use, for a later clean-up of leftovers.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!like.empty()) {
      // The file just examined is not looked up again.
      struct stat info;
      if (like == examined_) {
        TakeAttributesOf(examinedInfo_, fd);
      } else if (::fstatat(fd_, like.c_str(), &info, 0) == 0) {
        TakeAttributesOf(info, fd);
      }
    }
    return std::make_unique<PosixFile>(fd, PathOf(name));
  }

  void Remove(const std::string& name) override {
    if (::unlinkat(fd_, name.c_str(), 0) != 0)
      throw IoError(errno == ENOENT ? kFileNotFound : CreateErrorNumber(errno),
                    "cannot delete", PathOf(name));
  }

  bool RemoveUnlessInUse(const std::string& name) override {
    int fd = ::openat(fd_, name.c_str(),
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      throw IoError(errno == ENOENT ? kFileNotFound : CreateErrorNumber(errno),
                    "cannot delete", PathOf(name));
    bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Removed while the lock is held, so no run can take the file meanwhile.
    int removed = free ? ::unlinkat(fd_, name.c_str(), 0) : 0;
    int error = errno;
    ::close(fd);
    if (removed != 0)
      throw IoError(CreateErrorNumber(error), "cannot delete", PathOf(name));
    return free;
  }

  void Rename(const std::string& from, const std::string& to) override {
    // The file replaced is held open across the rename, so that letting it
    // go (freeing its blocks, which may wait for the disk) comes after the
    // rename, once the folder is unlocked again: within it, every other
    // file made or renamed in the folder would wait for that disk.
    int replaced = ::openat(fd_, to.c_str(), kHoldFlags);
    int renamed = ::renameat(fd_, from.c_str(), fd_, to.c_str());
    int error = errno;
    if (replaced >= 0) ::close(replaced);
    if (renamed == 0) return;
    throw IoError(EntryErrorNumber(error), "cannot rename",
                  PathOf(from) + " to " + PathOf(to));
  }

  LinkResult Link(const std::string& name, const std::string& to) override {
    if (::linkat(fd_, name.c_str(), fd_, to.c_str(), 0) == 0)
      return LinkResult::kLinked;
    if (errno == ENOENT) return LinkResult::kNoSuchFile;
    return errno == EEXIST ? LinkResult::kNameTaken : LinkResult::kNotLinked;
  }

  Occupant Examine(const std::string& name) override {
    examined_.clear();
    if (::fstatat(fd_, name.c_str(), &examinedInfo_, 0) != 0)
      return errno == ENOENT ? Occupant::kNothing : Occupant::kReplaceable;
    if (S_ISDIR(examinedInfo_.st_mode) ||
        ::faccessat(fd_, name.c_str(), W_OK, 0) != 0)
      return Occupant::kKept;
    examined_ = name;
    return Occupant::kReplaceable;
  }

  std::unique_ptr<FileHandle> CreateUnnamed() override {
#ifdef O_TMPFILE
    if (!ProcessFilesReachable()) return nullptr;
    // No entry is made, so the folder is not locked against the other
    // jobs' files; where the file system cannot (EOPNOTSUPP, or EISDIR from
    // a kernel without the flag), or anything else fails, the named
    // temporary takes over and gives the usual outcome.
    int fd = ::openat(fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    ::flock(fd, LOCK_EX | LOCK_NB);
    return std::make_unique<PosixFile>(fd, dir_.empty() ? "." : dir_);
#else
    return nullptr;
#endif
  }

  LinkResult NameUnnamed(FileHandle& file, const std::string& to) override {
    // An unprivileged process links an unnamed file only through its
    // entry in /proc.
    const std::string entry =
        "/proc/self/fd/" + std::to_string(file.descriptor());
    if (::linkat(AT_FDCWD, entry.c_str(), fd_, to.c_str(), AT_SYMLINK_FOLLOW) ==
        0)
      return LinkResult::kLinked;
    if (errno == EEXIST) return LinkResult::kNameTaken;
    throw IoError(EntryErrorNumber(errno), "cannot link", PathOf(to));
  }

  bool RemoveIfStill(FileHandle& file, const std::string& name) override {
    struct stat mine, named;
    if (::fstat(file.descriptor(), &mine) != 0 ||
        ::fstatat(fd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        mine.st_dev != named.st_dev || mine.st_ino != named.st_ino)
      return false;
    return ::unlinkat(fd_, name.c_str(), 0) == 0;
  }

  std::vector<std::string> List() override {
    int listFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return {};
    DIR* listing = ::fdopendir(listFd);
    if (listing == nullptr) ::close(listFd);
    return SortedEntries(listing);
  }

  int descriptor() const override { return fd_; }
  std::string PathOf(const std::string& name) const override {
    return JoinPath(dir_, name);
  }

 private:
  // Holds a file without reading it: no permission needed, no FIFO opened.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
  static constexpr int kHoldFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
  static constexpr int kHoldFlags =
      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
#endif

  int fd_;
  std::string dir_;
  // The last file Examine found replaceable, and what it found.
  std::string examined_;
  struct stat examinedInfo_ = {};
};

class RealFiles : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    if (mode == OpenMode::kRead) return OpenForReading(path);
    // O_EXCL also refuses to follow a symbolic link or to open a FIFO.
    int flags = O_RDWR | O_CREAT | O_CLOEXEC |
                (mode == OpenMode::kCreateNew ? O_EXCL : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
      throw IoError(OpenErrorNumber(errno, path), "cannot create", path);
    return std::make_unique<PosixFile>(fd, path);
  }

  std::unique_ptr<FileHandle> OpenIfPresent(const std::string& path) override {
    int openError = 0;
    return TryOpenForReading(path, openError);
  }

  void Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0)
      throw IoError(OpenErrorNumber(errno, path), "cannot delete", path);
  }

  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    throw IoError(RenameErrorNumber(errno, from, to), "cannot rename",
                  from + " to " + to);
  }

  bool MayReplace(const std::string& path) override {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return true;  // nothing there yet
    return !S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
  }

  std::vector<std::string> ListDirectory(const std::string& dir) override {
    return SortedEntries(::opendir(dir.empty() ? "." : dir.c_str()));
  }

  void VisitDirectory(
      const std::string& dir,
      const std::function<void(std::string_view)>& visit) override {
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return;
    while (dirent* entry = ::readdir(listing)) visit(entry->d_name);
    ::closedir(listing);
  }

  void Link(const std::string& from, const std::string& to) override {
    if (::link(from.c_str(), to.c_str()) == 0) return;
    throw IoError(errno == ENOENT ? kFileNotFound : kAccessDenied,
                  "cannot link", from + " to " + to);
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& dir) override {
    const std::string path = dir.empty() ? "." : dir;
    int fd = ::open(path.c_str(), kFolderFlags);
    if (fd < 0)
      throw IoError(CreateErrorNumber(errno), "cannot open the folder", path);
    return std::make_unique<RealFolder>(fd, dir);
  }

 private:
  // A folder that may be searched and written but not read is still one to
  // write results into.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
  static constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  static constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
};

}  // namespace

FileSystem& RealFileSystem() {
  static RealFiles files;
  return files;
}

}  // namespace vortan
