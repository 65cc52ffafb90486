#pragma once

#include <emscripten/val.h>

#include "frontends/web/run_report.h"

namespace vortan::web {

// A run's report as the page reads it: a plain object with status,
// errorNumber, errorText, captureKind ("song", "patterns" or ""),
// missingSections (section names), summary, warningLines, results ([{name,
// bytes}], bytes a Uint8Array), progress and warnings.
emscripten::val PageReport(const RunReport& report);

// "song", "patterns" or "" for a capture of neither kind.
std::string CaptureKindName(std::optional<CaptureKind> kind);

}  // namespace vortan::web
