#include "open_command.h"

#include <exception>
#include <optional>

#include "base_name.h"
#include "io/vortan_error.h"

namespace vortan::vortanw {
namespace {

struct Failure {
  int number;
  std::string report;
};

// Shows the wait cursor for as long as it lives.
class BusyCursor {
 public:
  explicit BusyCursor(framework::Desktop& desktop) : desktop_(desktop) {
    desktop_.SetBusyCursor(true);
  }
  ~BusyCursor() { desktop_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  framework::Desktop& desktop_;
};

std::optional<Failure> Convert(framework::Desktop& desktop, Console& console,
                               const ConvertFunction& convert,
                               const std::string& baseName) {
  BusyCursor busy(desktop);
  try {
    convert(baseName, console);
  } catch (const VortanError& error) {
    return Failure{error.number(), error.what()};
  } catch (const std::exception& error) {
    return Failure{kGeneralFailure, "Error " + std::to_string(kGeneralFailure) +
                                        ": " + error.what()};
  }
  return std::nullopt;
}

}  // namespace

void RunOpenCommand(framework::Desktop& desktop, Console& console,
                    const ConvertFunction& convert) {
  std::string path = "*.EX";
  if (desktop.RunFileOpenDialog(path) != framework::kIdOk) return;

  // The pattern libraries are looked for in the current directory, which is
  // the capture's own.
  const std::string directory = DirectoryOf(path);
  console.Show();
  if (!directory.empty() && !desktop.SetCurrentDirectory(directory)) {
    console.Warn("Cannot change to the directory " + directory);
  }

  const std::optional<Failure> failure =
      Convert(desktop, console, convert, BaseNameOf(path));
  if (failure) {
    desktop.ShowStopMessage(kErrorCaption, failure->report);
    desktop.Quit(failure->number);
  }
}

}  // namespace vortan::vortanw
