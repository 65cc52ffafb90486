#include "frontends/common/stdio_console.h"

#include <string>

#include "frontends/common/shown_line.h"
#include "io/vortan_error.h"

namespace vortan {

void StdioConsole::Write(std::string_view text) {
  // Flushed at line ends: a line of dots is one write, not one per dot.
  bool endsLine = text.find('\n') != std::string_view::npos;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
      (endsLine && std::fflush(out_) != 0))
    throw IoError(kWriteFailure, "cannot write", "standard output");
}

void StdioConsole::Warn(std::string_view line) {
  std::string oneLine = ShownLine(line);
  oneLine += '\n';
  // The progress so far first, so that a shared terminal shows both in the
  // order they were written. A failing standard output is reported by the
  // next progress write, if any.
  std::fflush(out_);
  std::fwrite(oneLine.data(), 1, oneLine.size(), err_);
  std::fflush(err_);
}

}  // namespace vortan
