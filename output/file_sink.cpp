#include "output/file_sink.h"

#include <algorithm>

namespace vortan {
namespace {

// Small enough to stay in the processor's second-level cache, large enough
// that the file takes few writes.
constexpr size_t kBlockSize = size_t{256} << 10;

// In the browser files are held in memory, and a file grows by moving all
// it holds into a larger place whenever a write goes past its end: there a
// result is gathered whole, in a block that doubles as it fills, and handed
// to its file in one piece.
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
  auto used = static_cast<size_t>(end_ - begin_);
  if (used == 0) return;
  file_.Write(std::string_view(begin_, used));
  passedOn_ += static_cast<int64_t>(used);
  end_ = begin_;
}

void FileSink::Patch(int64_t offset, std::string_view bytes) {
  // The part already handed to the file is written there in place.
  if (offset < passedOn_) {
    auto inFile = static_cast<size_t>(std::min<int64_t>(
        passedOn_ - offset, static_cast<int64_t>(bytes.size())));
    file_.Seek(start_ + offset);
    file_.Write(bytes.substr(0, inFile));
    file_.Seek(start_ + passedOn_);
    bytes.remove_prefix(inFile);
    offset += static_cast<int64_t>(inFile);
  }
  if (!bytes.empty())
    std::memcpy(begin_ + (offset - passedOn_), bytes.data(), bytes.size());
}

void FileSink::MakeRoom(size_t size) {
  if (kWholeResult) {
    Grow(size);
    return;
  }
  Flush();
  if (size > kBlockSize) {
    block_.reset(new char[size]);
    begin_ = end_ = block_.get();
    limit_ = begin_ + size;
  }
}

void FileSink::Grow(size_t size) {
  auto used = static_cast<size_t>(end_ - begin_);
  size_t grown =
      std::max(used + size, 2 * static_cast<size_t>(limit_ - begin_));
  // Not value-initialised: the new block is touched only where bytes go.
  std::unique_ptr<char[]> block(new char[grown]);
  std::memcpy(block.get(), begin_, used);
  block_ = std::move(block);
  begin_ = block_.get();
  end_ = begin_ + used;
  limit_ = begin_ + grown;
}

void FileSink::PutLarge(std::string_view bytes) {
  if (kWholeResult) {
    Grow(bytes.size());
    Put(bytes);
    return;
  }
  Flush();
  file_.Write(bytes);
  passedOn_ += static_cast<int64_t>(bytes.size());
}

}  // namespace vortan
