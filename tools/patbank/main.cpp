// patbank NAME: builds the pattern library NAME.$LB from the all-pattern
// capture NAME.EX.
//
// Exit status: 0 built, 1 not an all-pattern capture (or another fatal
// condition), 2 capture not found, otherwise the number of the failed file
// operation (100 short read, 101 failed write, 3/4/5 cannot create). A run
// that fails or is interrupted leaves an earlier NAME.$LB as it was.

#include <cstdio>
#include <string>

#include "frontends/common/program_start.h"
#include "frontends/common/stdio_console.h"
#include "io/file_system.h"
#include "tools/patbank/patbank_program.h"

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  vortan::StdioConsole console(stdout, stderr);
  std::string baseName = argc > 1 ? argv[1] : "";
  return vortan::RunPatbank(vortan::RealFileSystem(), console, baseName);
}
