#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console.h"
#include "convert/convert_capture.h"
#include "framework/desktop.h"

namespace vortan::vortanw {

// Runs one conversion of the capture baseName + ".EX", writing its progress
// to console. Throws VortanError when the conversion fails.
using ConvertFunction = std::function<ConversionResult(
    const std::string& baseName, ProgressConsole& console)>;

// Caption of the message box that reports a failed conversion.
inline constexpr const char* kErrorCaption = "VORTAN for Windows";

// A capture that File > Open ran a conversion of, and how that ended.
struct OpenedCapture {
  std::string path;  // as the file dialog gave it
  ConversionResult result;
};

// The File > Open command: lets the user choose a capture in the file-open
// dialog and converts it, with the wait cursor shown and the progress in the
// console window. Cancel does nothing (nullopt). A failed conversion is
// reported in a message box with the stop icon, and then the program ends
// with the error's number as exit status (nullopt too).
std::optional<OpenedCapture> RunOpenCommand(framework::Desktop& desktop,
                                            Console& console,
                                            const ConvertFunction& convert);

}  // namespace vortan::vortanw
