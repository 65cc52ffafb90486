#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "io/binary_file.h"

namespace vortan {

// A part's event stream may run for at most this many bytes before its end
// byte.
constexpr int64_t kMaxPartBytes = 1 << 20;

// How a part's event stream ends.
enum class PartStreamEnd {
  kEndByte,    // with its end byte within kMaxPartBytes
  kEndOfFile,  // the file ends first, within kMaxPartBytes
  kTooLong,    // neither within kMaxPartBytes
};

struct PartStream {
  PartStreamEnd end;
  int64_t events;  // before the end byte (kEndByte only)
};

// Finds where the event streams of one library file's parts end, and how
// many events they hold, without decoding them. The stream from every event
// code it passes ends where the stream it is part of ends, so that is
// remembered by position: parts that start at different places of one long
// run of events share the scan, and all the scans of a file together read
// each byte at most once. Nothing past the end of the file (of fileSize
// bytes) is read.
class PartStreamEnds {
 public:
  PartStream Scan(BinaryFile& file, int64_t fileSize, int64_t start);
  // As Scan; a stream too long is refused (IoError 100), so that a broken
  // library cannot fill the memory.
  PartStreamEnd Find(BinaryFile& file, int64_t fileSize, int64_t start);

 private:
  // From the code at a position: the position of the end byte + 1
  // (kAtFileEnd when the file ends first, 0 when not known yet) and the
  // events up to it.
  struct Known {
    uint32_t end = 0;
    uint32_t events = 0;
  };
  // What is known is kept in pages of 256 positions (2 KB), made as a
  // scan first reaches them: a library of a few KB takes a few pages, not
  // a page of 32 KB that has to be cleared for each file.
  static constexpr int kPageBits = 8;
  using Page = std::array<Known, size_t{1} << kPageBits>;

  Known& At(int64_t position);

  std::unordered_map<int64_t, std::unique_ptr<Page>> pages_;
  Page* lastPage_ = nullptr;  // the page At() took last, index lastIndex_
  int64_t lastIndex_ = 0;
};

}  // namespace vortan
