#pragma once

#include <functional>
#include <string_view>

#include "io/progress_console.h"
#include "io/vortan_error.h"

namespace vortan {

// The exit status of a run ended by error: its number; numbers that an
// exit status cannot carry become 1.
int ExitStatusFor(const VortanError& error);

// Runs the body of a program and returns its exit status. A failure that
// escapes the body is reported as one warning line on console ("Error 101:
// cannot write SONG.MID", or "vortan: out of memory" with the program's
// name for failures without a number) and gives the status for it.
int RunReportingFailures(std::string_view program, ProgressConsole& console,
                         const std::function<int()>& body);

}  // namespace vortan
