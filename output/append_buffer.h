#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace vortan {

// Appends to a string through a pointer: Room(n) makes room for n more bytes
// and returns where they go, Advance(end) keeps what was written up to end.
// The string grows in steps (each step is cleared once) and holds only what
// was kept once the buffer goes.
class AppendBuffer {
 public:
  explicit AppendBuffer(std::string& out)
      : out_(out), start_(out.size()), used_(out.size()) {}
  ~AppendBuffer() { out_.resize(used_); }
  AppendBuffer(const AppendBuffer&) = delete;
  AppendBuffer& operator=(const AppendBuffer&) = delete;

  char* Room(size_t size) {
    if (out_.size() - used_ < size)
      out_.resize(used_ + std::max({size, kLeastStep, (used_ - start_) / 2}));
    return out_.data() + used_;
  }
  void Advance(char* end) { used_ = static_cast<size_t>(end - out_.data()); }
  // Bytes kept so far, from the start of the string.
  size_t size() const { return used_; }
  char* at(size_t offset) { return out_.data() + offset; }

 private:
  // The string grows by half of what this buffer appended so far, at least
  // this much: what is cleared stays in proportion to what is written, also
  // when many small pieces go to the end of a long string.
  static constexpr size_t kLeastStep = 4096;

  std::string& out_;
  size_t start_;  // where this buffer's bytes begin
  size_t used_;
};

}  // namespace vortan
