#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/progress_console.h"

namespace vortan {

// How much vort says: errors always; with kNormal also a summary line per
// file and the warnings; with kVerbose also the conversion's progress.
enum class Verbosity { kQuiet, kNormal, kVerbose };

// vort's console: results on standard output, warnings and errors on
// standard error, each line written and flushed at once.
class CliConsole : public ProgressConsole {
 public:
  CliConsole(Verbosity verbosity, std::FILE* out, std::FILE* err)
      : verbosity_(verbosity), out_(out), err_(err) {}
  // A console that keeps what it would print on standard output and
  // standard error, for ReplayOn.
  explicit CliConsole(Verbosity verbosity)
      : verbosity_(verbosity), out_(stdout), err_(stderr), keeping_(true) {}

  // Prints on console what this console kept, in the order it came.
  void ReplayOn(CliConsole& console) const;
  Verbosity verbosity() const { return verbosity_; }

  // The conversion's progress text (shown with -v only).
  void Write(std::string_view text) override;
  // A warning line of the conversion or of vort.
  void Warn(std::string_view line) override;

  // A result line: what was written for a file.
  void Result(std::string_view line);
  // The result line of an incomplete result (silent measures): said even
  // with -q, since it is no progress report.
  void IncompleteResult(std::string_view line);
  // A report printed as asked (info, patterns): standard output, whole.
  void Report(std::string_view text);
  // Why a file was not done.
  void Error(std::string_view line);

  // False once a write to standard output failed.
  bool outputOk() const { return outputOk_; }

 private:
  void Put(std::FILE* file, std::string_view text);

  Verbosity verbosity_;
  std::FILE* out_;
  std::FILE* err_;
  bool outputOk_ = true;
  struct Kept {
    bool toError;
    std::string text;
  };
  bool keeping_ = false;
  std::vector<Kept> kept_;
};

}  // namespace vortan
