#include "output/file_sink.h"

#include <algorithm>

namespace vortan {
namespace {

// Small enough to stay in the processor's second-level cache, large enough
// that the file takes few writes.
constexpr size_t kBlockSize = size_t{256} << 10;

// In the browser files are held in memory, and a file grows by moving all
// it holds into a larger place whenever a write goes past its end: there a
// result is gathered whole, in blocks of the fixed size that are never
// moved, and handed to its file once it has taken its final size.
#ifdef __EMSCRIPTEN__
constexpr bool kWholeResult = true;
#else
constexpr bool kWholeResult = false;
#endif

}  // namespace

FileSink::FileSink(BinaryFile& file)
    : file_(file), start_(file.Position()), block_(new char[kBlockSize]) {
  begin_ = end_ = block_.get();
  limit_ = begin_ + kBlockSize;
}

void FileSink::Flush() {
  if (!gathered_.empty()) HandOverGathered();
  auto used = static_cast<size_t>(end_ - begin_);
  if (used == 0) return;
  file_.WriteThrough(std::string_view(begin_, used));
  passedOn_ += static_cast<int64_t>(used);
  end_ = begin_;
}

void FileSink::HandOverGathered() {
  // The last byte goes first, so that the file takes its final size in one
  // step; each block is let go of as soon as the file holds it.
  int64_t inFile = passedOn_ - gatheredSize_;
  char last = end_ != begin_
                  ? end_[-1]
                  : gathered_.back().bytes[gathered_.back().size - 1];
  file_.Seek(start_ + size() - 1);
  file_.Write(std::string_view(&last, 1));
  file_.Seek(start_ + inFile);
  for (GatheredBlock& block : gathered_) {
    file_.WriteThrough(std::string_view(block.bytes.get(), block.size));
    block.bytes.reset();
  }
  gathered_.clear();
  gatheredSize_ = 0;
}

void FileSink::Patch(int64_t offset, std::string_view bytes) {
  // The part already handed to the file is written there in place.
  int64_t inFile = passedOn_ - gatheredSize_;
  if (offset < inFile) {
    auto count = static_cast<size_t>(
        std::min<int64_t>(inFile - offset, static_cast<int64_t>(bytes.size())));
    file_.Seek(start_ + offset);
    file_.Write(bytes.substr(0, count));
    file_.Seek(start_ + inFile);
    bytes.remove_prefix(count);
    offset += static_cast<int64_t>(count);
  }
  // The rest is in the gathered blocks and the current one, in order.
  int64_t blockStart = inFile;
  auto patchBlock = [&](char* block, size_t blockSize) {
    int64_t from = std::max(offset, blockStart);
    int64_t to = std::min(offset + static_cast<int64_t>(bytes.size()),
                          blockStart + static_cast<int64_t>(blockSize));
    if (from < to)
      std::memcpy(block + (from - blockStart), bytes.data() + (from - offset),
                  static_cast<size_t>(to - from));
    blockStart += static_cast<int64_t>(blockSize);
  };
  for (GatheredBlock& block : gathered_)
    patchBlock(block.bytes.get(), block.size);
  patchBlock(begin_, static_cast<size_t>(end_ - begin_));
}

void FileSink::MakeRoom(size_t size) {
  if (kWholeResult) {
    Gather(size);
    return;
  }
  Flush();
  if (size > kBlockSize) {
    block_.reset(new char[size]);
    begin_ = end_ = block_.get();
    limit_ = begin_ + size;
  }
}

void FileSink::Gather(size_t size) {
  auto used = static_cast<size_t>(end_ - begin_);
  if (used != 0) {
    gathered_.push_back({std::move(block_), used});
    gatheredSize_ += static_cast<int64_t>(used);
    passedOn_ += static_cast<int64_t>(used);
  }
  size_t blockSize = std::max(size, kBlockSize);
  block_.reset(new char[blockSize]);
  begin_ = end_ = block_.get();
  limit_ = begin_ + blockSize;
}

void FileSink::PutLarge(std::string_view bytes) {
  if (kWholeResult) {
    Gather(bytes.size());
    Put(bytes);
    return;
  }
  Flush();
  file_.WriteThrough(bytes);
  passedOn_ += static_cast<int64_t>(bytes.size());
}

}  // namespace vortan
