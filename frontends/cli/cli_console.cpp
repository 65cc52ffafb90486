/*
 * Sends each kind of message to its stream if the verbosity lets it through. All output passes
 * through Put, which either writes and flushes it or, on a keeping console, stores it for
 * ReplayOn.
 */
#include "frontends/cli/cli_console.h"

#include <string>

#include "frontends/common/shown_line.h"

namespace vortan {

void CliConsole::Put(std::FILE* file, std::string_view text) {
  if (keeping_) {
    kept_.push_back({file == err_, std::string(text)});
    return;
  }
  // Flushing belongs to the test: a full disk may show only when the buffer is written out.
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
            std::fflush(file) == 0;
  if (!ok && file == out_) outputOk_ = false;
}

void CliConsole::ReplayOn(CliConsole& console) const {
  // Put is used directly because the kept text has already been filtered by verbosity and given
  // its line end.
  for (const Kept& kept : kept_)
    console.Put(kept.toError ? console.err_ : console.out_, kept.text);
}

void CliConsole::Write(std::string_view text) {
  if (verbosity_ == Verbosity::kVerbose) Put(out_, text);
}

void CliConsole::Warn(std::string_view line) {
  if (verbosity_ == Verbosity::kQuiet) return;
  Put(err_, ShownLine(line) + "\n");
}

void CliConsole::Result(std::string_view line) {
  if (verbosity_ == Verbosity::kQuiet) return;
  Put(out_, ShownLine(line) + "\n");
}

void CliConsole::IncompleteResult(std::string_view line) {
  Put(out_, ShownLine(line) + "\n");
}

void CliConsole::Report(std::string_view text) { Put(out_, text); }

void CliConsole::Error(std::string_view line) {
  Put(err_, ShownLine(line) + "\n");
}

}  // namespace vortan
