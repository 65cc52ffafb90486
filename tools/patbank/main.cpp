// patbank NAME: builds the pattern library NAME.$LB from the all-pattern
// capture NAME.EX.

#include <cstdio>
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
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  StdioConsole console;
  std::string baseName = argc > 1 ? argv[1] : "";
  return vortan::PatternBank(vortan::RealFileSystem(), console, baseName);
}
