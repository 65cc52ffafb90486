/*
 * Sends progress to one C stream, flushing each piece and throwing when that fails, and warning
 * lines to another without checking the outcome.
 */
#include "frontends/dos/stdio_console.h"

#include "io/vortan_error.h"

namespace vortan {

void StdioConsole::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
      std::fflush(out_) != 0)
    throw IoError(kWriteFailure, "cannot write", "standard output");
}

void StdioConsole::Warn(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
}

}  // namespace vortan
