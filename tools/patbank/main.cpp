// patbank NAME: builds the pattern library NAME.$LB from the all-pattern
// capture NAME.EX.
//
// Exit status: 0 built, 1 not an all-pattern capture (or another fatal
// condition), 2 capture not found, otherwise the number of the failed file
// operation (100 short read, 101 failed write, 3/4/5 cannot create). A run
// that fails or is interrupted leaves an earlier NAME.$LB as it was.

#include <cstdio>
#include <string>
#include <vector>

#include "frontends/common/program_arguments.h"
#include "frontends/common/program_start.h"
#include "frontends/common/stdio_console.h"
#include "io/file_system.h"
#include "tools/patbank/patbank_program.h"

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  vortan::StdioConsole console(stdout, stderr);
  const std::vector<std::string> args = vortan::ProgramArguments(argc, argv);
  std::string baseName = args.size() > 1 ? args[1] : "";
  return vortan::RunPatbank(vortan::RealFileSystem(), console, baseName);
}
