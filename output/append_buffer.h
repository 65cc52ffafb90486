#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace vortan {

// Appends to a string through a pointer: Room(n) makes room for n more bytes
// and returns where they go, Advance(end) keeps what was written up to end.
// The string grows in steps (each step is cleared once) and holds only what
// was kept once the buffer goes. Between steps the buffer works on its own
// pointers into the string, so that making room is one comparison.
class AppendBuffer {
 public:
  explicit AppendBuffer(std::string& out) : out_(out), start_(out.size()) {
    Point(out.size());
  }
  ~AppendBuffer() { out_.resize(size()); }
  AppendBuffer(const AppendBuffer&) = delete;
  AppendBuffer& operator=(const AppendBuffer&) = delete;

  char* Room(size_t size) {
    if (static_cast<size_t>(limit_ - kept_) < size) Grow(size);
    return kept_;
  }
  void Advance(char* end) { kept_ = end; }
  // Bytes kept so far, from the start of the string.
  size_t size() const { return static_cast<size_t>(kept_ - begin_); }
  char* at(size_t offset) { return begin_ + offset; }

 private:
  // The string grows by half of what this buffer appended so far, at least
  // this much: what is cleared stays in proportion to what is written, also
  // when many small pieces go to the end of a long string.
  static constexpr size_t kLeastStep = 4096;

  void Grow(size_t size) {
    size_t used = this->size();
    out_.resize(used + std::max({size, kLeastStep, (used - start_) / 2}));
    Point(used);
  }

  // The pointers into the string as it is now, used bytes of it kept.
  void Point(size_t used) {
    begin_ = out_.data();
    kept_ = begin_ + used;
    limit_ = begin_ + out_.size();
  }

  std::string& out_;
  size_t start_;  // where this buffer's bytes begin
  char* begin_;   // the string's first byte
  char* kept_;    // the end of what was kept
  char* limit_;   // the end of the string
};

}  // namespace vortan
