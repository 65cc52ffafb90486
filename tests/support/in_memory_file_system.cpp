/*
 * Keeps a whole file system in two containers: a map from normalized path to shared bytes, and a
 * set of directory names. The operations normalize their paths first, so different spellings reach
 * the same entry, while errors carry the path as the caller wrote it. Open hands the shared bytes
 * to the handle, which is why Remove and Rename can change the map without disturbing open files.
 * Put creates the parent directories it needs; Open, Rename and Link demand that they exist.
 */
#include "tests/support/in_memory_file_system.h"

#include <algorithm>

#include "io/memory_file_system.h"
#include "io/vortan_error.h"

namespace vortan::test {
namespace {

// "./a//b/" and "a/b" name the same thing.
std::string Normalize(const std::string& path) {
  // A leading slash is dropped, so "/a" and "a" are the same file, and ".." is kept as an ordinary
  // name, not resolved.
  std::string result;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") {
      if (!result.empty()) result += '/';
      result += part;
    }
    start = slash + 1;
  }
  return result;
}

// "a/b/c" gives "a/b", and "a" gives "", the current directory. The argument has to be normalized
// already.
std::string ParentOf(const std::string& normalized) {
  size_t slash = normalized.find_last_of('/');
  return slash == std::string::npos ? "" : normalized.substr(0, slash);
}

}  // namespace

void InMemoryFileSystem::Put(const std::string& path, std::string bytes) {
  std::string name = Normalize(path);
  AddDirectory(ParentOf(name));
  // Installs a new string instead of overwriting the old one, so handles opened earlier and other
  // linked names keep the previous content.
  files_[name] = std::make_shared<std::string>(std::move(bytes));
}

void InMemoryFileSystem::AddDirectory(const std::string& dir) {
  // Adding "a/b/c" also inserts "a/b" and "a". The loop stops at "", which is therefore not stored
  // and needs its own test in DirectoryExists.
  for (std::string d = Normalize(dir); !d.empty(); d = ParentOf(d))
    directories_.insert(d);
}

bool InMemoryFileSystem::DirectoryExists(const std::string& dir) const {
  return dir.empty() || directories_.count(dir) > 0;
}

bool InMemoryFileSystem::Exists(const std::string& path) const {
  return files_.count(Normalize(path)) > 0;
}

std::optional<std::string> InMemoryFileSystem::Contents(
    const std::string& path) const {
  auto file = files_.find(Normalize(path));
  if (file == files_.end()) return std::nullopt;
  return *file->second;
}

std::map<std::string, std::string> InMemoryFileSystem::Snapshot() const {
  std::map<std::string, std::string> snapshot;
  for (const auto& [path, data] : files_) snapshot[path] = *data;
  return snapshot;
}

std::unique_ptr<FileHandle> InMemoryFileSystem::Open(const std::string& path,
                                                     OpenMode mode) {
  std::string name = Normalize(path);
  const char* what = mode == OpenMode::kRead ? "cannot open" : "cannot create";
  // This comes before the lookup in files_ because directories live in a separate set and would
  // otherwise look like free names.
  if (name.empty() || directories_.count(name) > 0)
    throw IoError(mode == OpenMode::kRead ? kFileNotFound : kAccessDenied, what,
                  path);
  if (!DirectoryExists(ParentOf(name)))
    throw IoError(kPathNotFound, what, path);
  auto file = files_.find(name);
  if (mode == OpenMode::kRead) {
    if (file == files_.end()) throw IoError(kFileNotFound, what, path);
    return std::make_unique<MemoryFile>(file->second, path, false);
  }
  if (file == files_.end()) {
    file = files_.emplace(name, std::make_shared<std::string>()).first;
  } else if (mode == OpenMode::kCreateNew) {
    throw IoError(kFileExists, what, path);
  } else {
    // Empties the shared string in place, so other handles and linked names see the truncation
    // too, unlike after Put.
    file->second->clear();
  }
  return std::make_unique<MemoryFile>(file->second, path, true);
}

void InMemoryFileSystem::Remove(const std::string& path) {
  std::string name = Normalize(path);
  if (!DirectoryExists(ParentOf(name)))
    throw IoError(kPathNotFound, "cannot delete", path);
  if (files_.erase(name) == 0)
    throw IoError(kFileNotFound, "cannot delete", path);
}

void InMemoryFileSystem::Rename(const std::string& from,
                                const std::string& to) {
  std::string source = Normalize(from);
  std::string target = Normalize(to);
  const char* what = "cannot rename";
  if (!DirectoryExists(ParentOf(source)) || !DirectoryExists(ParentOf(target)))
    throw IoError(kPathNotFound, what, from);
  auto file = files_.find(source);
  if (file == files_.end()) throw IoError(kFileNotFound, what, from);
  if (target.empty() || directories_.count(target) > 0)
    throw IoError(kAccessDenied, what, to);
  // The bytes are taken out before erase invalidates the iterator. Erasing before inserting also
  // lets a file be renamed to its own name without being lost. An existing target file is
  // replaced.
  std::shared_ptr<std::string> data = file->second;
  files_.erase(file);
  files_[target] = std::move(data);
}

void InMemoryFileSystem::Link(const std::string& from, const std::string& to) {
  std::string source = Normalize(from);
  std::string target = Normalize(to);
  const char* what = "cannot link";
  if (!DirectoryExists(ParentOf(source)) || !DirectoryExists(ParentOf(target)))
    throw IoError(kPathNotFound, what, from);
  auto file = files_.find(source);
  if (file == files_.end()) throw IoError(kFileNotFound, what, from);
  // A taken target is refused here, where Rename would replace it.
  if (target.empty() || files_.count(target) > 0 ||
      directories_.count(target) > 0)
    throw IoError(kFileExists, what, to);
  files_[target] = file->second;
}

// Only the current directory and known directories are refused; a name that no file holds yet may
// also be replaced.
bool InMemoryFileSystem::MayReplace(const std::string& path) {
  std::string name = Normalize(path);
  return !name.empty() && directories_.count(name) == 0;
}

std::vector<std::string> InMemoryFileSystem::ListDirectory(
    const std::string& dir) {
  std::string parent = Normalize(dir);
  std::vector<std::string> names;
  // A missing directory gives an empty list, not an error.
  if (!DirectoryExists(parent)) return names;
  // Keeps direct children only: in "a", the path "a/b" gives "b", while "a/b/c" has the parent
  // "a/b" and is passed over.
  auto childName = [&](const std::string& path) -> std::optional<std::string> {
    if (path.empty() || ParentOf(path) != parent) return std::nullopt;
    return parent.empty() ? path : path.substr(parent.size() + 1);
  };
  for (const auto& entry : files_)
    if (auto name = childName(entry.first)) names.push_back(*name);
  for (const std::string& d : directories_)
    if (auto name = childName(d)) names.push_back(*name);
  // Files and directories were appended as two separate runs, so the combined list needs sorting.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vortan::test
