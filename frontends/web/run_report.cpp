#include "frontends/web/run_report.h"

#include "frontends/common/exit_status.h"
#include "frontends/web/web_console.h"
#include "tools/patbank/pattern_bank.h"

namespace vortan::web {

RunReport ConvertSong(const ConversionRequest& request,
                      const ProgressSink& onProgress) {
  RunReport report;
  WebConsole console(report, onProgress);
  report.status = RunReportingFailures("vortan", console, [&] {
    return ExitStatusFor(ConvertCapture(request, console));
  });
  return report;
}

RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress) {
  RunReport report;
  WebConsole console(report, onProgress);
  report.status = RunReportingFailures("patbank", console, [&] {
    return PatternBank(RealFileSystem(), console, baseName);
  });
  return report;
}

}  // namespace vortan::web
