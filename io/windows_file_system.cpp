// The operating system's files on Windows, through the Win32 API. Names are
// UTF-8 in the program and UTF-16 for the system; drive letters, both kinds
// of slash and the system's case-insensitive names need nothing of our own.
// Files are opened in binary, so the bytes written are those given.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "io/file_system.h"
#include "io/path.h"
#include "io/vortan_error.h"
#include "io/windows_names.h"

namespace vortan {
namespace {

// The error number for a file that cannot be opened, created or deleted:
// the system's own where it is one of those the program reports.
int OpenErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
      return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyOpenFiles;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kFileExists;
    default:
      return kAccessDenied;
  }
}

constexpr int kRenameAttempts = 100;  // 10 ms apart

int RenameErrorNumber(DWORD error) {
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
    return kWriteFailure;
  return OpenErrorNumber(error);
}

bool IsDirectoryName(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class WindowsFile : public FileHandle {
 public:
  WindowsFile(HANDLE handle, std::string name)
      : handle_(handle), name_(std::move(name)) {}
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  size_t Read(uint8_t* data, size_t size) override {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle_, data, chunk, &got, nullptr))
      throw IoError(kReadFailure, "cannot read", name_);
    return got;
  }

  void Write(const uint8_t* data, size_t size) override {
    while (size > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, data, chunk, &put, nullptr) || put == 0)
        throw IoError(kWriteFailure, "cannot write", name_);
      data += put;
      size -= put;
    }
  }

  void Seek(int64_t position) override {
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (position < 0 || !SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN))
      throw IoError(kReadFailure, "cannot seek in", name_);
  }

  int64_t Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size))
      throw IoError(kReadFailure, "cannot read the size of", name_);
    return size.QuadPart;
  }

  void Close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle))
      throw IoError(kWriteFailure, "cannot close", name_);
  }

 private:
  HANDLE handle_;
  std::string name_;
};

class RealFiles : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    const std::wstring name = WideName(path);
    const bool reading = mode == OpenMode::kRead;
    const DWORD disposition = reading                        ? OPEN_EXISTING
                              : mode == OpenMode::kCreateNew ? CREATE_NEW
                                                             : CREATE_ALWAYS;
    // Others may read, write, rename and delete the file meanwhile, as on
    // POSIX systems.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileW(
        name.c_str(), reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
        share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // Anything but a regular file is "not found" for reading.
      if (reading && IsDirectoryName(name))
        throw IoError(kFileNotFound, "cannot open", path);
      throw IoError(OpenErrorNumber(error),
                    reading ? "cannot open" : "cannot create", path);
    }
    // Devices (CON, NUL, COM1) and pipes are nothing to read a run from:
    // reading them could block. Writing to them is allowed, as on POSIX.
    if (reading && GetFileType(handle) != FILE_TYPE_DISK) {
      CloseHandle(handle);
      throw IoError(kFileNotFound, "cannot open", path);
    }
    return std::make_unique<WindowsFile>(handle, path);
  }

  void Remove(const std::string& path) override {
    if (!DeleteFileW(WideName(path).c_str()))
      throw IoError(OpenErrorNumber(GetLastError()), "cannot delete", path);
  }

  // MoveFileEx replaces an existing file in one step; a plain rename
  // refuses to on Windows.
  // While another program replaces or reads the same file, the system
  // refuses for a moment: try again for up to a second.
  void Rename(const std::string& from, const std::string& to) override {
    const std::wstring source = WideName(from), target = WideName(to);
    for (int attempt = 0;; ++attempt) {
      if (MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING))
        return;
      const DWORD error = GetLastError();
      const bool busy =
          error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
      if (!busy || attempt == kRenameAttempts || !MayReplace(to))
        throw IoError(RenameErrorNumber(error), "cannot rename",
                      from + " to " + to);
      Sleep(10);
    }
  }

  void Link(const std::string& from, const std::string& to) override {
    if (CreateHardLinkW(WideName(to).c_str(), WideName(from).c_str(), nullptr))
      return;
    throw IoError(OpenErrorNumber(GetLastError()), "cannot link",
                  from + " to " + to);
  }

  // Not a directory, nor a read-only file, which creating it would refuse.
  bool MayReplace(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // nothing there
    return (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
  }

  // The folder's entry for the name: FindFirstFileW gives the name as it is
  // stored, whatever case or short name it was asked for by. A name with a
  // wildcard would list others, so it stays as it is.
  std::string SpelledOnDisk(const std::string& path) override {
    const std::string name = FileNameOf(path);
    if (name.empty() || name.find_first_of("*?") != std::string::npos)
      return path;
    WIN32_FIND_DATAW entry;
    HANDLE found = FindFirstFileW(WideName(path).c_str(), &entry);
    if (found == INVALID_HANDLE_VALUE) return path;
    FindClose(found);
    return FolderOf(path) + Utf8Name(entry.cFileName);
  }

  std::vector<std::string> ListDirectory(const std::string& dir) override {
    std::vector<std::string> names;
    const std::wstring pattern = WideName(JoinPath(dir, "*"));
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW(pattern.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(Utf8Name(entry.cFileName));
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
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
