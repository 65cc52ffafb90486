#include "io/text_file.h"

namespace vortan {

TextFile TextFile::OpenForReading(FileSystem& fs, const std::string& path) {
  return TextFile(BinaryFile::OpenForReading(fs, path));
}

TextFile TextFile::Create(FileSystem& fs, const std::string& path) {
  return TextFile(BinaryFile::Create(fs, path));
}

void TextFile::WriteLine(std::string_view text) {
  file_.Write(text);
  file_.Write("\r\n");
}

std::optional<std::string> TextFile::ReadLine(size_t maxLength) {
  if (file_.AtEnd()) return std::nullopt;
  std::string line;
  while (!file_.AtEnd()) {
    uint8_t byte = file_.ReadByte();
    if (byte == '\n') break;
    if (byte == '\r') {
      if (!file_.AtEnd()) {
        int64_t after = file_.Position();
        if (file_.ReadByte() != '\n') file_.Seek(after);
      }
      break;
    }
    if (line.size() < maxLength) line.push_back(static_cast<char>(byte));
  }
  return line;
}

}  // namespace vortan
