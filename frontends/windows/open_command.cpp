#include "open_command.h"

#include <exception>
#include <optional>
#include <variant>

#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan::vortanw {
namespace {

struct Failure {
  int number;
  std::string report;
};

using Outcome = std::variant<ConversionResult, Failure>;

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

Outcome Convert(framework::Desktop& desktop, Console& console,
                const ConvertFunction& convert, const std::string& baseName) {
  BusyCursor busy(desktop);
  try {
    return convert(baseName, console);
  } catch (const VortanError& error) {
    return Failure{error.number(), error.what()};
  } catch (const std::exception& error) {
    return Failure{kGeneralFailure, "Error " + std::to_string(kGeneralFailure) +
                                        ": " + error.what()};
  }
}

}  // namespace

std::optional<OpenedCapture> RunOpenCommand(framework::Desktop& desktop,
                                            Console& console,
                                            const ConvertFunction& convert) {
  std::string path = "*.EX";
  if (desktop.RunFileOpenDialog(path) != framework::kIdOk) return std::nullopt;

  // The pattern libraries are looked for in the current directory, which is
  // the capture's own. Where it cannot be entered, the run goes on in the
  // one before, and the warning says where the libraries are looked for.
  const std::string directory = DirectoryOf(path);
  console.Show();
  if (!directory.empty() && !desktop.SetCurrentDirectory(directory)) {
    console.Warn(directory +
                 ": warning: cannot change to this folder; the pattern "
                 "libraries are looked for in the current one");
  }

  const Outcome outcome =
      Convert(desktop, console, convert, WithoutExtension(path));
  if (const auto* failure = std::get_if<Failure>(&outcome)) {
    desktop.ShowStopMessage(kErrorCaption, failure->report);
    desktop.Quit(failure->number);
    return std::nullopt;
  }
  return OpenedCapture{path, std::get<ConversionResult>(outcome)};
}

}  // namespace vortan::vortanw
