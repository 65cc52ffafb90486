#pragma once

#include <memory>
#include <string_view>

#include "output/byte_sink.h"

namespace vortan {

// Bytes held in memory, in a block that grows as they come.
class MemorySink : public ByteSink {
 public:
  // firstBlock: the size of the block taken for the first bytes. Memory is
  // given to a block only where bytes are written, so a large first block
  // costs nothing more and saves moving the bytes to larger ones.
  explicit MemorySink(size_t firstBlock = 4096) : firstBlock_(firstBlock) {}

  std::string_view view() const {
    return {begin_, static_cast<size_t>(end_ - begin_)};
  }
  // Drops the bytes, keeping the block for the next ones.
  void clear() { end_ = begin_; }
  // Drops the bytes and the block.
  void Release();

  void Patch(int64_t offset, std::string_view bytes) override;

 protected:
  void MakeRoom(size_t size) override;
  void PutLarge(std::string_view bytes) override;

 private:
  size_t firstBlock_;
  std::unique_ptr<char[]> block_;
};

}  // namespace vortan
