#include "frontends/common/exit_status.h"

#include <exception>
#include <new>
#include <string>

namespace vortan {

int ExitStatusFor(const VortanError& error) {
  int number = error.number();
  return number >= 1 && number <= 255 ? number : kGeneralFailure;
}

namespace {

// Reports a failure as one line and gives its status. A console that held
// progress back may fail to show it before the line: that failure came
// first, so it is the one reported.
int Report(ProgressConsole& console, const std::string& line, int status) {
  try {
    console.Warn(line);
    return status;
  } catch (const VortanError& earlier) {
    console.Warn(earlier.what());
    return ExitStatusFor(earlier);
  }
}

}  // namespace

int RunReportingFailures(std::string_view program, ProgressConsole& console,
                         const std::function<int()>& body) {
  std::string name(program);
  try {
    return body();
  } catch (const VortanError& error) {
    return Report(console, error.what(), ExitStatusFor(error));
  } catch (const std::bad_alloc&) {
    return Report(console, name + ": out of memory", kGeneralFailure);
  } catch (const std::exception& error) {
    return Report(console, name + ": " + error.what(), kGeneralFailure);
  } catch (...) {
    return Report(console, name + ": unexpected failure", kGeneralFailure);
  }
}

}  // namespace vortan
