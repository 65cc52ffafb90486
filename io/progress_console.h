#pragma once

#include <string_view>

namespace vortan {

// Where a run shows its progress: standard output for the console program,
// the console window for the desktop program. Progress text arrives piece
// by piece and is shown as it is written, at the latest by Flush; warnings
// are whole lines that are not part of the progress (standard error in the
// console program).
class ProgressConsole {
 public:
  virtual ~ProgressConsole() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void Warn(std::string_view line) = 0;
  // Shows what was written so far, for a console that holds progress back
  // (a program's standard output that is no terminal); throws the failure
  // to show it (101). A run calls it before it puts its results in place,
  // so that such a failure still leaves the folder as it was.
  virtual void Flush() {}

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

}  // namespace vortan
