#pragma once

#include <string_view>

namespace vortan {

// Where a run shows its progress: standard output for the console program,
// the console window for the desktop program. Progress text arrives piece
// by piece and must be shown as soon as it is written; warnings are whole
// lines that are not part of the progress (standard error in the console
// program).
class ProgressConsole {
 public:
  virtual ~ProgressConsole() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void Warn(std::string_view line) = 0;

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

}  // namespace vortan
