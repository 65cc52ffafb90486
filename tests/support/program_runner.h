#pragma once

#include <string>
#include <vector>

namespace vortan::test {

// What a program run left behind.
struct ProgramResult {
  std::string out;        // everything written to standard output
  std::string err;        // everything written to standard error
  int exitStatus = -1;    // the exit status; -1 when ended by a signal
  int signal = 0;         // the signal that ended the program, else 0
  bool timedOut = false;  // killed after the time limit

  // A summary (status, signal, both outputs) for test failure messages.
  std::string Describe() const;
};

struct RunOptions {
  std::string workingDirectory;          // "" = the test's own
  std::vector<std::string> environment;  // "NAME=value", added or replaced
  std::string input;                     // standard input ("" = empty)
  int timeoutSeconds = 60;               // then the program is killed
  // When not 0: standard output is a pipe of one page that is not read
  // until it is (almost) full, and then this signal is sent. A program that
  // writes more than a page in small pieces is thus stopped in mid-run, at
  // a point it cannot pass before the signal arrives.
  int signalWhenOutputFull = 0;
  bool holdStandardError = false;  // hold standard error instead
};

// Runs the program at path with the arguments (argv[0] is path), without a
// shell, and waits for it. A program that cannot be started gives exit
// status 127 and the reason on err.
//
// When the environment variable VORTAN_WINDOWS_PROGRAMS names the folder of
// the programs' Windows build and it holds the program (its file name +
// ".exe"), that one runs in its place under the Wine and in the prefix the
// build was configured with, and CR LF on its standard output and error is
// read as LF.
ProgramResult RunProgram(const std::string& path,
                         const std::vector<std::string>& args,
                         const RunOptions& options);
// The Windows program exe under Wine, as above.
ProgramResult RunUnderWine(const std::string& exe,
                           const std::vector<std::string>& args,
                           const RunOptions& options);
// The program at path itself, never its Windows build.
ProgramResult RunNative(const std::string& path,
                        const std::vector<std::string>& args,
                        const RunOptions& options);
ProgramResult RunProgram(const std::string& path,
                         const std::vector<std::string>& args,
                         const std::string& workingDirectory = "");

}  // namespace vortan::test
