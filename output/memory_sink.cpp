/*
 * Keeps the bytes in one block that begin_, end_ and limit_ point into, and copies them to a
 * larger one when room runs out.
 */
#include "output/memory_sink.h"

#include <algorithm>

namespace vortan {

void MemorySink::Release() {
  block_.reset();
  begin_ = end_ = limit_ = nullptr;
}

void MemorySink::Patch(int64_t offset, std::string_view bytes) {
  std::memcpy(begin_ + offset, bytes.data(), bytes.size());
}

void MemorySink::MakeRoom(size_t size) {
  auto used = static_cast<size_t>(end_ - begin_);
  auto capacity = static_cast<size_t>(limit_ - begin_);
  // With 4096 bytes used and 10 more asked for, doubling wins and gives 8192; an empty sink takes
  // firstBlock_ unless size is larger.
  size_t grown = std::max({used + size, 2 * capacity, firstBlock_});
  // Not value-initialised: the new block is touched only where bytes go.
  std::unique_ptr<char[]> block(new char[grown]);
  if (used != 0) std::memcpy(block.get(), begin_, used);
  block_ = std::move(block);
  begin_ = block_.get();
  end_ = begin_ + used;
  limit_ = begin_ + grown;
}

void MemorySink::PutLarge(std::string_view bytes) {
  MakeRoom(bytes.size());
  Put(bytes);
}

}  // namespace vortan
