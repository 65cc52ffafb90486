#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vortan {

// Where an encoder puts its bytes. Room(n) gives a place for n more bytes
// and Advance(end) keeps what was written there up to end; making room is
// one comparison until the sink's block is full. What a block holds is
// never cleared first: only the bytes written are touched.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  char* Room(size_t size) {
    if (static_cast<size_t>(limit_ - end_) < size) MakeRoom(size);
    return end_;
  }
  void Advance(char* end) { end_ = end; }
  void Put(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty sink may have no block yet
    if (static_cast<size_t>(limit_ - end_) < bytes.size()) {
      PutLarge(bytes);
      return;
    }
    std::memcpy(end_, bytes.data(), bytes.size());
    end_ += bytes.size();
  }

  // The bytes put so far.
  int64_t size() const { return passedOn_ + (end_ - begin_); }
  // Overwrites bytes put earlier, from offset on.
  virtual void Patch(int64_t offset, std::string_view bytes) = 0;

 protected:
  // Makes room for size more bytes from end_ on, pointing the block anew.
  virtual void MakeRoom(size_t size) = 0;
  // Puts bytes that do not fit in the room left.
  virtual void PutLarge(std::string_view bytes) = 0;

  char* begin_ = nullptr;  // the block's first byte
  char* end_ = nullptr;    // the end of what was kept
  char* limit_ = nullptr;  // the end of the block
  int64_t passedOn_ = 0;   // bytes put before the block's first one
};

}  // namespace vortan
