#pragma once

#include <memory>

#include "io/binary_file.h"
#include "output/byte_sink.h"

namespace vortan {

// Bytes on their way to a file: they are gathered in a block of a fixed
// size, reused, and handed to the file whenever it is full, so that a
// result of any size takes the same memory (in the browser: gathered whole
// and handed over by Flush(), see file_sink.cpp). The sink's bytes start at
// the file's position when it is made.
class FileSink : public ByteSink {
 public:
  explicit FileSink(BinaryFile& file);

  // Hands the gathered bytes to the file.
  void Flush();
  void Patch(int64_t offset, std::string_view bytes) override;

 protected:
  void MakeRoom(size_t size) override;
  void PutLarge(std::string_view bytes) override;

 private:
  // Makes the block larger, keeping what it holds, so that size more bytes
  // fit.
  void Grow(size_t size);

  BinaryFile& file_;
  int64_t start_;  // the file position of the sink's first byte
  std::unique_ptr<char[]> block_;
};

}  // namespace vortan
