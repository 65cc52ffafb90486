#pragma once

#include <memory>
#include <vector>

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
  // Keeps the block among the gathered ones and starts one where size more
  // bytes fit.
  void Gather(size_t size);
  // Writes the gathered blocks to the file, which takes its final size first.
  void HandOverGathered();

  struct GatheredBlock {
    std::unique_ptr<char[]> bytes;
    size_t size;
  };

  BinaryFile& file_;
  int64_t start_;  // the file position of the sink's first byte
  std::unique_ptr<char[]> block_;
  std::vector<GatheredBlock> gathered_;  // full blocks not yet in the file
  int64_t gatheredSize_ = 0;             // the bytes they hold
};

}  // namespace vortan
