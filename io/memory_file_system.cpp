/*
 * Keeps each file as a string in a map by name and hands out handles that share that string, each
 * with its own position. Opening for writing puts a new string under the name, and removing or
 * renaming changes only the map, so handles already open keep the bytes they had. A handle gives
 * up its share at Close, and the null pointer then marks it as closed.
 */
#include "io/memory_file_system.h"

#include <algorithm>

#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {

MemoryFile::MemoryFile(std::shared_ptr<std::string> data, std::string name,
                       bool writable)
    : data_(std::move(data)), name_(std::move(name)), writable_(writable) {}

size_t MemoryFile::Read(uint8_t* out, size_t size) {
  RequireOpen("cannot read");
  // A seek may go past the end, where the subtraction below would wrap around. With 10 bytes and
  // position 8, a request for 5 delivers 2, the next one 0.
  if (position_ >= data_->size()) return 0;
  size_t take = std::min(size, data_->size() - position_);
  std::copy_n(data_->data() + position_, take, reinterpret_cast<char*>(out));
  position_ += take;
  return take;
}

void MemoryFile::Write(const uint8_t* in, size_t size) {
  RequireOpen("cannot write");
  if (!writable_) throw IoError(kWriteFailure, "cannot write", name_);
  if (position_ == data_->size()) {
    data_->append(reinterpret_cast<const char*>(in), size);
  } else {
    // Growing fills a gap left by a seek with zero bytes: 3 bytes written at position 6 of a
    // 4-byte file make it 9 long, with bytes 4 and 5 zero.
    if (data_->size() < position_ + size) data_->resize(position_ + size);
    std::copy_n(reinterpret_cast<const char*>(in), size,
                data_->data() + position_);
  }
  position_ += size;
}

void MemoryFile::Seek(int64_t position) {
  RequireOpen("cannot seek in");
  if (position < 0) throw IoError(kReadFailure, "cannot seek in", name_);
  position_ = static_cast<size_t>(position);
}

int64_t MemoryFile::Size() {
  RequireOpen("cannot read the size of");
  return static_cast<int64_t>(data_->size());
}

void MemoryFile::Close() {
  RequireOpen("cannot close");
  data_.reset();
}

void MemoryFile::RequireOpen(const char* operation) const {
  if (!data_) throw IoError(kReadFailure, operation, name_ + " (closed)");
}

std::unique_ptr<FileHandle> MemoryFileSystem::Open(const std::string& path,
                                                   OpenMode mode) {
  auto file = files_.find(path);
  if (mode == OpenMode::kRead) {
    if (file == files_.end()) throw IoError(kFileNotFound, "cannot open", path);
    return std::make_unique<MemoryFile>(file->second, path, false);
  }
  if (mode == OpenMode::kCreateNew && file != files_.end())
    throw IoError(kFileExists, "cannot create", path);
  // A fresh buffer: handles still open on an earlier file keep theirs.
  auto data = std::make_shared<std::string>();
  files_[path] = data;
  return std::make_unique<MemoryFile>(std::move(data), path, true);
}

void MemoryFileSystem::Remove(const std::string& path) {
  if (files_.erase(path) == 0)
    throw IoError(kFileNotFound, "cannot delete", path);
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto file = files_.find(from);
  if (file == files_.end()) throw IoError(kFileNotFound, "cannot rename", from);
  // Taken out before the entry is erased, so a file renamed to its own name survives; another file
  // under the new name is replaced.
  std::shared_ptr<std::string> data = std::move(file->second);
  files_.erase(file);
  files_[to] = std::move(data);
}

void MemoryFileSystem::Link(const std::string& from, const std::string& to) {
  auto file = files_.find(from);
  if (file == files_.end()) throw IoError(kFileNotFound, "cannot link", from);
  if (files_.contains(to)) throw IoError(kFileExists, "cannot link", to);
  files_[to] = file->second;
}

std::vector<std::string> MemoryFileSystem::ListDirectory(
    const std::string& dir) {
  std::vector<std::string> names;
  // "songs" becomes "songs/", which matches "songs/A.EX" but not "songs/old/A.EX".
  const std::string folder = WithFinalSeparator(dir);
  for (const auto& [path, data] : files_)
    if (FolderOf(path) == folder) names.push_back(FileNameOf(path));
  return names;
}

}  // namespace vortan
