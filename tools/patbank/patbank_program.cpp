/*
 * Runs the library build inside RunReportingFailures, so that an error escaping PatternBank still
 * becomes an exit status.
 */
#include "tools/patbank/patbank_program.h"

#include "frontends/common/exit_status.h"
#include "library_builder/pattern_bank.h"

namespace vortan {

int RunPatbank(FileSystem& fs, ProgressConsole& console,
               const std::string& baseName) {
  return RunReportingFailures("patbank", console, [&] {
    return ExitStatusFor(PatternBank(fs, console, baseName));
  });
}

}  // namespace vortan
