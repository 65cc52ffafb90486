#include "io/find_ignoring_case.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "io/file_system.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// The case of ASCII letters only, as the C locale's tolower folds it: the
// programs never set another locale. Inline, since a batch compares every
// name of a large folder for each missing library of each song.
unsigned char FoldCase(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) {
                      return FoldCase(x) == FoldCase(y);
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

// The entry of path's directory that differs from path only in the case of
// its last caseFreeLength characters; path itself when none does. Of several
// such entries the lowest in byte order, as a sorted listing would give
// first, so that the choice never depends on the directory's order.
std::string MatchIgnoringCase(FileSystem& fs, const std::string& path,
                              size_t caseFreeLength) {
  std::string dir = FolderOf(path);
  std::string name = FileNameOf(path);
  if (name.empty()) return path;
  size_t fixed =
      caseFreeLength >= name.size() ? 0 : name.size() - caseFreeLength;
  std::string_view fixedPart = std::string_view(name).substr(0, fixed);
  std::string_view freePart = std::string_view(name).substr(fixed);
  std::optional<std::string> lowest;
  fs.VisitDirectory(dir, [&](std::string_view candidate) {
    if (candidate.size() != name.size()) return;
    if (candidate.substr(0, fixed) != fixedPart ||
        !SameIgnoringCase(candidate.substr(fixed), freePart))
      return;
    if (!lowest || candidate < *lowest) lowest = std::string(candidate);
  });
  return lowest ? JoinPath(dir, *lowest) : path;
}

}  // namespace

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](unsigned char x, unsigned char y) {
                                        return FoldCase(x) < FoldCase(y);
                                      });
}

std::string FindIgnoringCase(FileSystem& fs, const std::string& path,
                             size_t caseFreeLength) {
  if (Exists(fs, path)) return path;
  return MatchIgnoringCase(fs, path, caseFreeLength);
}

BinaryFile OpenIgnoringCase(FileSystem& fs, const std::string& path,
                            size_t caseFreeLength) {
  // The name as given first, as FindIgnoringCase tries it, but the file it
  // opens is kept. Only another name found in the directory is tried next;
  // otherwise that first failure is the one reported.
  try {
    return BinaryFile::OpenForReading(fs, path);
  } catch (const VortanError&) {
    std::string match = MatchIgnoringCase(fs, path, caseFreeLength);
    if (match == path) throw;
    return BinaryFile::OpenForReading(fs, match);
  }
}

std::optional<BinaryFile> OpenIgnoringCaseIfPresent(FileSystem& fs,
                                                    const std::string& path,
                                                    size_t caseFreeLength) {
  std::string name = path;
  std::unique_ptr<FileHandle> file = fs.OpenIfPresent(name);
  if (!file) {
    name = MatchIgnoringCase(fs, path, caseFreeLength);
    if (name == path) return std::nullopt;
    file = fs.OpenIfPresent(name);
    if (!file) return std::nullopt;
  }
  return BinaryFile::Adopt(std::move(file), name);
}

}  // namespace vortan
