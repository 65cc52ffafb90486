#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "io/progress_console.h"

namespace vortan {

// The progress console of the command-line programs: progress pieces go to
// standard output, written at every line end (and before a warning);
// warnings are lines on standard error. A failed write to standard output is a
// write failure (101), like any other output of the run. A warning is always
// one safe line (ShownLine); when standard error itself
// fails there is nowhere left to tell, so that failure is not reported.
class StdioConsole : public ProgressConsole {
 public:
  StdioConsole(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  // A console that, while out is no terminal, holds the progress back and
  // writes it in one piece before a warning, at Flush and once 4 KB have
  // gathered: a short run into a file or a pipe then makes one write, not
  // one per line. On a terminal every line shows as it ends. Whatever fails
  // to show the progress held is reported where it shows: Warn and Flush
  // throw 101 then (and Warn shows no line). out is left unbuffered, as the
  // console does the buffering.
  static StdioConsole HoldingProgress(std::FILE* out, std::FILE* err);

  void Write(std::string_view text) override;
  void Warn(std::string_view line) override;
  void Flush() override;

 private:
  // Writes what is held (and lets it go); false when it could not.
  bool TryWriteHeld();
  // The same, throwing 101 when it could not.
  void WriteHeld();

  std::FILE* out_;
  std::FILE* err_;
  bool holding_ = false;
  std::string held_;
};

}  // namespace vortan
