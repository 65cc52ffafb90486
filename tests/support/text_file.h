#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/binary_file.h"

namespace vortan::test {

// A text file whose lines end with a carriage return and a line feed, read
// and written line by line: the plain form of what the text results hold.
class TextFile {
 public:
  static TextFile OpenForReading(FileSystem& fs, const std::string& path);
  static TextFile Create(FileSystem& fs, const std::string& path);

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  // The next line without its line end, cut to maxLength characters (the
  // rest of a longer line is dropped); nullopt at the end of the file.
  std::optional<std::string> ReadLine(size_t maxLength = 255);
  // The same into line, reusing its storage; false at the end of the file.
  bool ReadLine(std::string& line, size_t maxLength = 255);

  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& name() const { return file_.name(); }

 private:
  explicit TextFile(BinaryFile file) : file_(std::move(file)) {}
  bool FillReadAhead();

  BinaryFile file_;
  // Bytes read from file_ beyond the lines returned so far.
  std::vector<uint8_t> readAhead_;
  size_t readIndex_ = 0;
};

}  // namespace vortan::test
