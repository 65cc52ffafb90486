#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// A buffered file read and written byte-wise. Every operation is checked: a
// read that cannot deliver every byte asked for throws IoError 100, a failed
// write 101.
class BinaryFile {
 public:
  static BinaryFile OpenForReading(FileSystem& fs, const std::string& path);
  static BinaryFile Create(FileSystem& fs, const std::string& path);
  // A file that must not exist yet (error 80 when it does).
  static BinaryFile CreateNew(FileSystem& fs, const std::string& path);
  // Buffers an open handle; name is what the errors of the buffer name.
  static BinaryFile Adopt(std::unique_ptr<FileHandle> handle, std::string name);

  BinaryFile(BinaryFile&&) noexcept;
  BinaryFile& operator=(BinaryFile&&) noexcept;
  ~BinaryFile();  // closes without reporting; call Close() to check

  // Inline while the read-ahead holds the byte: decoders read byte by byte.
  uint8_t ReadByte() {
    if (readIndex_ == readAheadSize_) return ReadByteFromFile();
    ++position_;
    return readAhead_[readIndex_++];
  }
  void Read(uint8_t* data, size_t size);
  size_t ReadUpTo(uint8_t* data, size_t size);
  void Skip(size_t size);

  void WriteByte(uint8_t byte);
  void Write(const uint8_t* data, size_t size);
  void Write(std::string_view bytes);
  // Hands the bytes to the file at once, after those buffered, without
  // copying them: for callers that gather their own blocks.
  void WriteThrough(std::string_view bytes);

  void Seek(int64_t position);
  int64_t Position() const { return position_; }
  int64_t Size();
  bool AtEnd();

  // Hands the buffered bytes to the file.
  void Flush();
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& name() const { return name_; }

 private:
  BinaryFile(std::unique_ptr<FileHandle> handle, std::string name);
  uint8_t ReadByteFromFile();
  void FlushWrites();
  void DropReadAhead();
  bool FillReadAhead();
  void RequireOpen(const char* operation) const;

  std::unique_ptr<FileHandle> handle_;
  std::string name_;
  int64_t position_ = 0;        // logical position
  int64_t handlePosition_ = 0;  // where the handle stands
  std::unique_ptr<uint8_t[]> readAhead_;
  size_t readAheadCapacity_ = 0;
  size_t readAheadSize_ = 0;  // bytes of readAhead_ read from the file
  size_t readIndex_ = 0;
  std::vector<uint8_t> pendingWrites_;
};

}  // namespace vortan
