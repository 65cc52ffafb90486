#include "tests/support/text_file.h"

#include <algorithm>

namespace vortan::test {
namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

TextFile TextFile::OpenForReading(FileSystem& fs, const std::string& path) {
  return TextFile(BinaryFile::OpenForReading(fs, path));
}

TextFile TextFile::Create(FileSystem& fs, const std::string& path) {
  return TextFile(BinaryFile::Create(fs, path));
}

void TextFile::Write(std::string_view text) {
  if (readIndex_ < readAhead_.size()) {
    // Writing goes on where the lines read so far end.
    file_.Seek(file_.Position() -
               static_cast<int64_t>(readAhead_.size() - readIndex_));
  }
  readAhead_.clear();
  readIndex_ = 0;
  file_.Write(text);
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

bool TextFile::FillReadAhead() {
  constexpr size_t kPieceSize = 16 * 1024;
  readAhead_.resize(kPieceSize);
  size_t got = file_.ReadUpTo(readAhead_.data(), kPieceSize);
  readAhead_.resize(got);
  readIndex_ = 0;
  if (got < kPieceSize && !file_.AtEnd()) {
    // The file delivered less than its size promises: a read failure.
    uint8_t missing;
    file_.Read(&missing, 1);
  }
  return got > 0;
}

std::optional<std::string> TextFile::ReadLine(size_t maxLength) {
  std::string line;
  if (!ReadLine(line, maxLength)) return std::nullopt;
  return line;
}

bool TextFile::ReadLine(std::string& line, size_t maxLength) {
  line.clear();
  if (readIndex_ == readAhead_.size() && !FillReadAhead()) return false;
  for (;;) {
    const char* begin =
        reinterpret_cast<const char*>(readAhead_.data()) + readIndex_;
    const char* end = begin + (readAhead_.size() - readIndex_);
    const char* lineEnd = std::find_if(begin, end, IsLineEnd);
    size_t length = static_cast<size_t>(lineEnd - begin);
    if (line.size() < maxLength)
      line.append(begin, std::min(length, maxLength - line.size()));
    readIndex_ += length;
    if (lineEnd == end) {
      if (!FillReadAhead()) return true;  // the last line has no line end
      continue;
    }
    ++readIndex_;
    // A carriage return ends the line, with the line feed after it if any.
    if (*lineEnd == '\r' &&
        (readIndex_ < readAhead_.size() || FillReadAhead()) &&
        readAhead_[readIndex_] == '\n')
      ++readIndex_;
    return true;
  }
}

}  // namespace vortan::test
