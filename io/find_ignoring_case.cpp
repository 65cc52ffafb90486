#include <algorithm>
#include <cctype>

#include "io/file_system.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) {
                      return std::tolower(x) == std::tolower(y);
                    });
}

bool Exists(FileSystem& fs, const std::string& path) {
  try {
    fs.Open(path, OpenMode::kRead)->Close();
    return true;
  } catch (const VortanError&) {
    return false;
  }
}

}  // namespace

std::string FindIgnoringCase(FileSystem& fs, const std::string& path,
                             size_t caseFreeLength) {
  if (Exists(fs, path)) return path;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(dir.size());
  if (name.empty()) return path;
  size_t fixed =
      caseFreeLength >= name.size() ? 0 : name.size() - caseFreeLength;
  std::string_view fixedPart = std::string_view(name).substr(0, fixed);
  std::string_view freePart = std::string_view(name).substr(fixed);
  for (const std::string& candidate : fs.ListDirectory(dir)) {
    if (candidate.size() != name.size()) continue;
    std::string_view c = candidate;
    if (c.substr(0, fixed) == fixedPart &&
        SameIgnoringCase(c.substr(fixed), freePart))
      return dir + candidate;
  }
  return path;
}

}  // namespace vortan
