#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
// directory) is "not found" for reading: opening it could block or read
// without end.
bool IsOtherThanRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The system's error number for a file that cannot be opened or created.
int OpenErrorNumber(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return IsDirectory(ParentDirectory(path)) ? kFileNotFound : kPathNotFound;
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

  void Sync() override {
    // File systems that cannot sync (EINVAL) have nothing to make durable.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
      throw IoError(kWriteFailure, "cannot write", name_);
  }

  void StartWriteback() override {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Whole file, no waiting: pages already on their way are skipped.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }

  void Close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw IoError(kWriteFailure, "cannot close", name_);
  }

 private:
  int fd_;
  std::string name_;
};

// Opens without blocking (a FIFO would wait for a writer), then checks
// that it is a regular file and turns blocking back on for the reads.
std::unique_ptr<FileHandle> OpenForReading(const std::string& path) {
  if (IsOtherThanRegularFile(path))
    throw IoError(kFileNotFound, "cannot open", path);
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw IoError(OpenErrorNumber(errno, path), "cannot open", path);
  struct stat info;
  int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw IoError(kFileNotFound, "cannot open", path);
  }
  return std::make_unique<PosixFile>(fd, path);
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
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return names;
    while (dirent* entry = ::readdir(listing))
      names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static RealFiles files;
  return files;
}

}  // namespace vortan
