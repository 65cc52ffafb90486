#include "frontends/common/stdio_console.h"

#include <string>

#include "io/vortan_error.h"

namespace vortan {

void StdioConsole::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
      std::fflush(out_) != 0)
    throw IoError(kWriteFailure, "cannot write", "standard output");
}

void StdioConsole::Warn(std::string_view line) {
  std::string oneLine(line);
  for (char& c : oneLine)
    if (c == '\n' || c == '\r') c = ' ';
  oneLine += '\n';
  std::fwrite(oneLine.data(), 1, oneLine.size(), err_);
  std::fflush(err_);
}

}  // namespace vortan
