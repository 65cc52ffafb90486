/*
 * Keeps files in memory on top of another file system. Open hands out ScratchFile handles that
 * share the file's string with the files_ map, so what one handle writes is seen by later readers
 * and by Contents. Reading a path not held here falls through to the underlying file system, as
 * does listing a directory.
 */
#include "inspect/scratch_file_system.h"

#include <algorithm>

#include "io/vortan_error.h"

namespace vortan {
namespace {

// A file held in a string shared with the file system that made it.
class ScratchFile : public FileHandle {
 public:
  // Shared ownership keeps an open handle usable after Remove has dropped the map entry.
  ScratchFile(std::shared_ptr<std::string> data, std::string name)
      : data_(std::move(data)), name_(std::move(name)) {}

  size_t Read(uint8_t* out, size_t size) override {
    if (position_ >= data_->size()) return 0;
    size_t take = std::min(size, data_->size() - position_);
    std::copy_n(data_->data() + position_, take, out);
    position_ += take;
    return take;
  }

  void Write(const uint8_t* in, size_t size) override {
    // Seek may go past the end, and the gap is then filled with zero bytes: with 4 bytes held and
    // the position at 10, writing 2 gives a size of 12.
    if (data_->size() < position_ + size) data_->resize(position_ + size);
    std::copy_n(in, size, data_->data() + position_);
    position_ += size;
  }

  void Seek(int64_t position) override {
    if (position < 0) throw IoError(kReadFailure, "cannot seek in", name_);
    position_ = static_cast<size_t>(position);
  }

  int64_t Size() override { return static_cast<int64_t>(data_->size()); }
  // The bytes stay with the file system for the next Open.
  void Close() override {}

 private:
  std::shared_ptr<std::string> data_;
  std::string name_;
  size_t position_ = 0;
};

}  // namespace

std::unique_ptr<FileHandle> ScratchFileSystem::Open(const std::string& path,
                                                    OpenMode mode) {
  auto file = files_.find(path);
  if (mode == OpenMode::kRead) {
    if (file == files_.end()) return underlying_.Open(path, mode);
  } else if (mode == OpenMode::kCreateNew && file != files_.end()) {
    throw IoError(kFileExists, "cannot create", path);
  } else if (file == files_.end()) {
    file = files_.emplace(path, std::make_shared<std::string>()).first;
  } else {
    // Empties the shared string instead of replacing it, so handles still open on this path see
    // the change too.
    file->second->clear();
  }
  return std::make_unique<ScratchFile>(file->second, path);
}

void ScratchFileSystem::Remove(const std::string& path) {
  if (files_.erase(path) == 0)
    throw IoError(kAccessDenied, "cannot delete", path);
}

void ScratchFileSystem::Rename(const std::string& from, const std::string& to) {
  auto file = files_.find(from);
  if (file == files_.end()) throw IoError(kAccessDenied, "cannot rename", from);
  // Held here because erase invalidates the iterator. A file already under the new name is
  // replaced.
  std::shared_ptr<std::string> data = file->second;
  files_.erase(file);
  files_[to] = std::move(data);
}

std::vector<std::string> ScratchFileSystem::ListDirectory(
    const std::string& dir) {
  return underlying_.ListDirectory(dir);
}

std::string ScratchFileSystem::Contents(const std::string& path) const {
  auto file = files_.find(path);
  return file == files_.end() ? std::string() : *file->second;
}

}  // namespace vortan
