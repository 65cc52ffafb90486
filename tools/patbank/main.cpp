// patbank NAME: builds the pattern library NAME.$LB from the all-pattern
// capture NAME.EX.
//
// Exit status: 0 built, 1 not an all-pattern capture (or another fatal
// condition), 2 capture not found, otherwise the number of the failed file
// operation (100 short read, 101 failed write, 3/4/5 cannot create).

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "io/progress_console.h"
#include "tools/patbank/pattern_bank.h"

namespace {

// Messages on standard output, warnings and errors on standard error.
class StdioConsole : public vortan::ProgressConsole {
 public:
  void Write(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  void Warn(std::string_view line) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output must not end the program halfway.
  std::signal(SIGPIPE, SIG_IGN);
  StdioConsole console;
  try {
    std::string baseName = argc > 1 ? argv[1] : "";
    return vortan::PatternBank(vortan::RealFileSystem(), console, baseName);
  } catch (const std::bad_alloc&) {
    console.Warn("patbank: out of memory");
  } catch (const std::exception& error) {
    console.Warn(std::string("patbank: ") + error.what());
  }
  return 1;
}
