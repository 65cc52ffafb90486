#include "frontends/common/stdio_console.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <string>
#include <utility>

#include "frontends/common/shown_line.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

// Held progress is written once it reaches this size, so that a long run's
// progress neither grows without bound nor comes all at the end.
constexpr size_t kHeldLimit = 4096;

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return ::isatty(fileno(stream)) != 0;
#endif
}

}  // namespace

StdioConsole StdioConsole::HoldingProgress(std::FILE* out, std::FILE* err) {
  StdioConsole console(out, err);
  console.holding_ = !IsTerminal(out);
  std::setvbuf(out, nullptr, _IONBF, 0);
  return console;
}

void StdioConsole::Write(std::string_view text) {
  held_ += text;
  // Written at line ends: a line of dots is one write, not one per dot.
  bool endsLine = text.find('\n') != std::string_view::npos;
  if ((endsLine && !holding_) || held_.size() >= kHeldLimit) WriteHeld();
}

bool StdioConsole::TryWriteHeld() {
  if (held_.empty()) return true;
  std::string text = std::exchange(held_, std::string());
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size() &&
         std::fflush(out_) == 0;
}

void StdioConsole::WriteHeld() {
  if (!TryWriteHeld())
    throw IoError(kWriteFailure, "cannot write", "standard output");
}

void StdioConsole::Flush() { WriteHeld(); }

void StdioConsole::Warn(std::string_view line) {
  std::string oneLine = ShownLine(line);
  oneLine += '\n';
  // The progress so far first, so that a shared terminal shows both in the
  // order they were written. When every line is written as it ends, only a
  // part of a line can be left: a failure to write it is then reported by
  // the next progress write, if any.
  if (holding_) {
    WriteHeld();
  } else {
    TryWriteHeld();
  }
  std::fwrite(oneLine.data(), 1, oneLine.size(), err_);
  std::fflush(err_);
}

}  // namespace vortan
