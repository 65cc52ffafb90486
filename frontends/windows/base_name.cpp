#include "base_name.h"

namespace vortan::vortanw {
namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "\\/:";
#else
constexpr const char* kSeparators = "/";
#endif

// Index where the file name of path starts.
size_t FileNameStart(const std::string& path) {
  const size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string BaseNameOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < FileNameStart(path)) return path;
  return path.substr(0, dot);
}

std::string FileNameOf(const std::string& path) {
  return path.substr(FileNameStart(path));
}

std::string DirectoryOf(const std::string& path) {
  const size_t start = FileNameStart(path);
  if (start == 0) return "";
  if (start == 1) return path.substr(0, 1);  // the root
#ifdef _WIN32
  // "C:\song.ex" and "C:song.ex": keep the drive's root or the drive itself.
  if (path[start - 2] == ':' || path[start - 1] == ':') {
    return path.substr(0, start);
  }
#endif
  return path.substr(0, start - 1);
}

}  // namespace vortan::vortanw
