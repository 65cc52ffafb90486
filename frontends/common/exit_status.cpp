#include "frontends/common/exit_status.h"

#include <exception>
#include <new>
#include <string>

namespace vortan {

int ExitStatusFor(const VortanError& error) {
  int number = error.number();
  return number >= 1 && number <= 255 ? number : kGeneralFailure;
}

int RunReportingFailures(std::string_view program, ProgressConsole& console,
                         const std::function<int()>& body) {
  std::string name(program);
  try {
    return body();
  } catch (const VortanError& error) {
    console.Warn(error.what());
    return ExitStatusFor(error);
  } catch (const std::bad_alloc&) {
    console.Warn(name + ": out of memory");
  } catch (const std::exception& error) {
    console.Warn(name + ": " + error.what());
  } catch (...) {
    console.Warn(name + ": unexpected failure");
  }
  return kGeneralFailure;
}

}  // namespace vortan
