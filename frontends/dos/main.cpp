// vortan BASE: converts the song capture BASE.EX into BASE.MID and BASE.SLG.
//
// Exit status: 0 converted, 2 capture not found, 1 not a song capture or
// another fatal condition, otherwise the number of the failed file
// operation (100 short read, 101 failed write, 3/4/5 cannot create). A run
// that fails or is interrupted leaves earlier results as they were.

#include <cstdio>
#include <string>
#include <vector>

#include "convert/convert_capture.h"
#include "frontends/common/exit_status.h"
#include "frontends/common/program_arguments.h"
#include "frontends/common/program_start.h"
#include "frontends/common/stdio_console.h"
#include "io/listings_taken_once.h"

int main(int argc, char** argv) {
  if (!vortan::StartProgram()) return 1;
  vortan::StdioConsole console =
      vortan::StdioConsole::HoldingProgress(stdout, stderr);
  const std::vector<std::string> args = vortan::ProgramArguments(argc, argv);
  return vortan::RunReportingFailures("vortan", console, [&] {
    std::string baseName = args.size() > 1 ? args[1] : "";
    // The libraries missing from the folder are looked for in any case in
    // one listing of it, not one each.
    vortan::ListingsTakenOnce files(vortan::RealFileSystem());
    int status = vortan::ExitStatusFor(
        vortan::ConvertCapture({.baseName = baseName}, console, files));
    console.Flush();
    return status;
  });
}
