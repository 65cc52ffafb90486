#include "frontends/dos/stdio_console.h"

#include "io/vortan_error.h"

namespace vortan {

void StdioConsole::Write(std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
      std::fflush(out_) != 0)
    throw IoError(kWriteFailure, "cannot write", "standard output");
  lineOpen_ = text.back() != '\n';
}

void StdioConsole::Warn(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
}

void StdioConsole::FinishLine() {
  if (!lineOpen_) return;
  lineOpen_ = false;
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace vortan
