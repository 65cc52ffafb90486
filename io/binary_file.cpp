#include "io/binary_file.h"

#include <algorithm>
#include <cstring>

#include "io/vortan_error.h"

namespace vortan {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
// The first read of a file fills a buffer this small: a pattern library or
// a short song fits, and a run that opens many small files touches a page
// or so for each instead of a large buffer. Later reads take kBufferSize.
constexpr size_t kFirstReadSize = 4 * 1024;
}  // namespace

BinaryFile::BinaryFile(std::unique_ptr<FileHandle> handle, std::string name)
    : handle_(std::move(handle)), name_(std::move(name)) {}

BinaryFile BinaryFile::OpenForReading(FileSystem& fs, const std::string& path) {
  return BinaryFile(fs.Open(path, OpenMode::kRead), path);
}

BinaryFile BinaryFile::Create(FileSystem& fs, const std::string& path) {
  return BinaryFile(fs.Open(path, OpenMode::kCreate), path);
}

BinaryFile BinaryFile::CreateNew(FileSystem& fs, const std::string& path) {
  return BinaryFile(fs.Open(path, OpenMode::kCreateNew), path);
}

BinaryFile BinaryFile::Adopt(std::unique_ptr<FileHandle> handle,
                             std::string name) {
  return BinaryFile(std::move(handle), std::move(name));
}

BinaryFile::BinaryFile(BinaryFile&&) noexcept = default;
BinaryFile& BinaryFile::operator=(BinaryFile&&) noexcept = default;

BinaryFile::~BinaryFile() {
  if (!handle_) return;
  try {
    Close();
  } catch (const VortanError&) {
    // Destruction after a failure elsewhere: the first error is the one
    // reported.
  }
}

void BinaryFile::RequireOpen(const char* operation) const {
  if (!handle_) throw IoError(kReadFailure, operation, name_ + " (not open)");
}

void BinaryFile::FlushWrites() {
  if (pendingWrites_.empty()) return;
  int64_t start = position_ - static_cast<int64_t>(pendingWrites_.size());
  if (handlePosition_ != start) handle_->Seek(start);
  // The bytes are gone whether the write succeeds or not; the buffer keeps
  // its capacity for the writes to come.
  try {
    handle_->Write(pendingWrites_.data(), pendingWrites_.size());
  } catch (...) {
    pendingWrites_.clear();
    throw;
  }
  pendingWrites_.clear();
  handlePosition_ = position_;
}

void BinaryFile::DropReadAhead() {
  readAheadSize_ = 0;
  readIndex_ = 0;
}

bool BinaryFile::FillReadAhead() {
  FlushWrites();
  DropReadAhead();
  if (handlePosition_ != position_) {
    handle_->Seek(position_);
    handlePosition_ = position_;
  }
  // The buffer is not cleared: only what was read is used. (new T[n]
  // rather than make_unique_for_overwrite, which not every standard library
  // the project builds with has.)
  if (!readAhead_) {
    readAhead_.reset(new uint8_t[kFirstReadSize]);
    readAheadCapacity_ = kFirstReadSize;
  } else if (readAheadCapacity_ < kBufferSize) {
    readAhead_.reset(new uint8_t[kBufferSize]);
    readAheadCapacity_ = kBufferSize;
  }
  size_t got = handle_->Read(readAhead_.get(), readAheadCapacity_);
  readAheadSize_ = got;
  handlePosition_ += static_cast<int64_t>(got);
  return got > 0;
}

size_t BinaryFile::ReadUpTo(uint8_t* data, size_t size) {
  RequireOpen("reading");
  size_t done = 0;
  while (done < size) {
    if (readIndex_ == readAheadSize_ && !FillReadAhead()) break;
    size_t take = std::min(size - done, readAheadSize_ - readIndex_);
    std::memcpy(data + done, readAhead_.get() + readIndex_, take);
    readIndex_ += take;
    done += take;
    position_ += static_cast<int64_t>(take);
  }
  return done;
}

void BinaryFile::Read(uint8_t* data, size_t size) {
  if (ReadUpTo(data, size) != size)
    throw IoError(kReadFailure, "unexpected end of file reading", name_);
}

uint8_t BinaryFile::ReadByteFromFile() {
  uint8_t byte;
  Read(&byte, 1);
  return byte;
}

void BinaryFile::Skip(size_t size) {
  uint8_t scratch[256];
  while (size > 0) {
    size_t step = std::min(size, sizeof scratch);
    Read(scratch, step);
    size -= step;
  }
}

void BinaryFile::Write(const uint8_t* data, size_t size) {
  RequireOpen("writing");
  // Pending writes always end at the logical position: seeking and reading
  // flush them first.
  if (readAheadSize_ != 0) DropReadAhead();
  if (size >= kBufferSize) {
    // A large block goes to the file as it is, without a copy.
    WriteThrough(std::string_view(reinterpret_cast<const char*>(data), size));
    return;
  }
  if (pendingWrites_.capacity() < kBufferSize)
    pendingWrites_.reserve(kBufferSize);
  pendingWrites_.insert(pendingWrites_.end(), data, data + size);
  position_ += static_cast<int64_t>(size);
  if (pendingWrites_.size() >= kBufferSize) FlushWrites();
}

void BinaryFile::WriteThrough(std::string_view bytes) {
  RequireOpen("writing");
  if (readAheadSize_ != 0) DropReadAhead();
  FlushWrites();
  if (handlePosition_ != position_) handle_->Seek(position_);
  handlePosition_ = position_;
  handle_->Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  position_ += static_cast<int64_t>(bytes.size());
  handlePosition_ = position_;
}

void BinaryFile::Write(std::string_view bytes) {
  Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void BinaryFile::WriteByte(uint8_t byte) { Write(&byte, 1); }

void BinaryFile::Seek(int64_t position) {
  RequireOpen("seeking in");
  if (position < 0) throw IoError(kReadFailure, "cannot seek in", name_);
  FlushWrites();
  if (position == position_) return;
  int64_t bufferStart = position_ - static_cast<int64_t>(readIndex_);
  int64_t bufferEnd = bufferStart + static_cast<int64_t>(readAheadSize_);
  if (readAheadSize_ != 0 && position >= bufferStart && position <= bufferEnd) {
    readIndex_ = static_cast<size_t>(position - bufferStart);
  } else {
    DropReadAhead();
  }
  position_ = position;
}

int64_t BinaryFile::Size() {
  RequireOpen("reading the size of");
  FlushWrites();
  return handle_->Size();
}

bool BinaryFile::AtEnd() {
  if (readIndex_ < readAheadSize_) return false;
  return position_ >= Size();
}

void BinaryFile::Flush() {
  RequireOpen("writing");
  FlushWrites();
}

void BinaryFile::Close() {
  if (!handle_) return;
  try {
    FlushWrites();
  } catch (...) {
    std::unique_ptr<FileHandle> handle = std::move(handle_);
    try {
      handle->Close();
    } catch (const VortanError&) {
    }
    throw;
  }
  std::unique_ptr<FileHandle> handle = std::move(handle_);
  handle->Close();
}

}  // namespace vortan
