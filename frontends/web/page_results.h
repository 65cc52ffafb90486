#pragma once

#include <emscripten/val.h>

#include "frontends/web/run_report.h"

namespace vortan::web {

// A run's report as the page reads it: a plain object with status,
// errorNumber, errorText, captureKind ("song", "patterns" or ""),
// missingSections (section names), summary, warningLines, results ([{name,
// bytes}]), progress and warnings. A result's bytes are a Uint8Array view
// of the file in the module's file system, valid while the file is there
// unchanged: a caller that keeps them past that, or hands their buffer
// on (transfers it), copies them first.
emscripten::val PageReport(const RunReport& report);

// "song", "patterns" or "" for a capture of neither kind.
std::string CaptureKindName(std::optional<CaptureKind> kind);

}  // namespace vortan::web
