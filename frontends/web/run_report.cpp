#include "frontends/web/run_report.h"

#include <exception>

#include "frontends/common/exit_status.h"
#include "frontends/web/web_console.h"
#include "inspect/capture_info.h"
#include "inspect/json/info_json.h"
#include "inspect/song_summary.h"
#include "io/find_ignoring_case.h"
#include "io/vortan_error.h"
#include "library_builder/pattern_bank.h"

namespace vortan::web {
namespace {

// Letters of ".EX" whose case is free, as the programs find a capture.
constexpr size_t kExtensionLength = 3;

std::optional<CaptureKind> KindOfRunCapture(const std::string& baseName) {
  FileSystem& fs = RealFileSystem();
  return KindOfCapture(
      fs, FindIgnoringCase(fs, baseName + ".EX", kExtensionLength));
}

// What the page shows beside a converted song: its look inside and the
// sections it plays without their library.
void AddLookInside(const std::string& baseName,
                   const std::string& libraryDirectory, RunReport& report) {
  FileSystem& fs = RealFileSystem();
  CaptureInfo info = InspectCapture(
      fs, FindIgnoringCase(fs, baseName + ".EX", kExtensionLength),
      libraryDirectory);
  report.missingSections = MissingLibraries(info.song);
  report.info = CaptureInfoJson(info);
}

// A failed run's last warning line tells why it failed.
void TakeErrorLine(RunReport& report) {
  if (report.status == 0 || report.warningLines.empty()) return;
  report.errorText = std::move(report.warningLines.back());
  report.warningLines.pop_back();
}

}  // namespace

RunReport ConvertSong(const ConversionRequest& request,
                      const ProgressSink& onProgress) {
  RunReport report;
  report.captureKind = KindOfRunCapture(request.baseName);
  WebConsole console(report, onProgress);
  report.status = RunReportingFailures("vortan", console, [&] {
    try {
      return ExitStatusFor(ConvertCapture(request, console));
    } catch (const VortanError& error) {
      report.errorNumber = error.number();
      throw;
    }
  });
  TakeErrorLine(report);
  if (report.status != 0) return report;
  std::string outputBase =
      request.outputBase.empty() ? request.baseName : request.outputBase;
  report.results = {outputBase + ".MID", outputBase + ".SLG"};
  try {
    AddLookInside(request.baseName, request.libraryDirectory, report);
  } catch (const std::exception&) {
    // The results stand; the page then shows them without the look inside.
  }
  return report;
}

RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress) {
  RunReport report;
  report.captureKind = KindOfRunCapture(baseName);
  WebConsole console(report, onProgress);
  report.status = RunReportingFailures("patbank", console, [&] {
    return ExitStatusFor(PatternBank(RealFileSystem(), console, baseName));
  });
  TakeErrorLine(report);
  if (report.status == 0)
    report.results = {baseName + ".$LB"};
  else if (report.captureKind == CaptureKind::kAllPatterns)
    // The builder ends a run on a readable all-pattern capture with a
    // status other than 0 only for a failed operation: the status is then
    // the error's number.
    report.errorNumber = report.status;
  return report;
}

}  // namespace vortan::web
