#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/file_system.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The system's error number for a file that cannot be opened or created.
int OpenErrorNumber(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return IsDirectory(ParentDirectory(path)) ? kFileNotFound
                                                : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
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

  void Close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw IoError(kWriteFailure, "cannot close", name_);
  }

 private:
  int fd_;
  std::string name_;
};

class RealFiles : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    int flags = mode == OpenMode::kRead ? O_RDONLY
                                        : O_RDWR | O_CREAT | O_TRUNC;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 && mode == OpenMode::kRead && IsDirectory(path)) {
      ::close(fd);
      throw IoError(kAccessDenied, "cannot open", path);
    }
    if (fd < 0) {
      const char* what = mode == OpenMode::kRead ? "cannot open"
                                                 : "cannot create";
      throw IoError(OpenErrorNumber(errno, path), what, path);
    }
    return std::make_unique<PosixFile>(fd, path);
  }

  void Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0)
      throw IoError(OpenErrorNumber(errno, path), "cannot delete", path);
  }

  std::vector<std::string> ListDirectory(const std::string& dir) override {
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return names;
    while (dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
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
