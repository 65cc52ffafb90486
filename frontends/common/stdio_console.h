#pragma once

#include <cstdio>
#include <string_view>

#include "io/progress_console.h"

namespace vortan {

// The progress console of the command-line programs: progress pieces go to
// standard output, flushed at every line end (and before a warning);
// warnings are lines on standard error. A failed write to standard output is a
// write failure (101), like any other output of the run. A warning is always
// one safe line (ShownLine); when standard error itself
// fails there is nowhere left to tell, so that failure is not reported.
class StdioConsole : public ProgressConsole {
 public:
  StdioConsole(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void Write(std::string_view text) override;
  void Warn(std::string_view line) override;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace vortan
