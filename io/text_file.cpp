#include "io/text_file.h"

#include <algorithm>

namespace vortan {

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
  if (readIndex_ == readAhead_.size() && !FillReadAhead()) return std::nullopt;
  std::string line;
  for (;;) {
    auto begin = readAhead_.begin() + static_cast<ptrdiff_t>(readIndex_);
    auto lineEnd = std::find_if(begin, readAhead_.end(), [](uint8_t b) {
      return b == '\n' || b == '\r';
    });
    size_t length = static_cast<size_t>(lineEnd - begin);
    if (line.size() < maxLength)
      line.append(begin, begin + static_cast<ptrdiff_t>(std::min(
                                     length, maxLength - line.size())));
    readIndex_ += length;
    if (lineEnd == readAhead_.end()) {
      if (!FillReadAhead()) return line;  // the last line has no line end
      continue;
    }
    ++readIndex_;
    // A carriage return ends the line, with the line feed after it if any.
    if (*lineEnd == '\r' &&
        (readIndex_ < readAhead_.size() || FillReadAhead()) &&
        readAhead_[readIndex_] == '\n')
      ++readIndex_;
    return line;
  }
}

}  // namespace vortan
