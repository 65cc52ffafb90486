#include "frontends/cli/cli_console.h"

namespace vortan {

void CliConsole::Put(std::FILE* file, std::string_view text) {
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
            std::fflush(file) == 0;
  if (!ok && file == out_) outputOk_ = false;
}

void CliConsole::Write(std::string_view text) {
  if (verbosity_ == Verbosity::kVerbose) Put(out_, text);
}

void CliConsole::Warn(std::string_view line) {
  if (verbosity_ == Verbosity::kQuiet) return;
  Put(err_, line);
  Put(err_, "\n");
}

void CliConsole::Result(std::string_view line) {
  if (verbosity_ == Verbosity::kQuiet) return;
  Put(out_, line);
  Put(out_, "\n");
}

void CliConsole::Report(std::string_view text) { Put(out_, text); }

void CliConsole::Error(std::string_view line) {
  Put(err_, line);
  Put(err_, "\n");
}

}  // namespace vortan
