#include "frontends/web/run_report.h"

#include <exception>
#include <functional>
#include <string_view>

#include "frontends/common/exit_status.h"
#include "frontends/web/page_summary.h"
#include "frontends/web/web_console.h"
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

// What the page shows beside a converted song, from what the conversion
// made of it: its summary and the sections it plays without their library.
void AddSummary(const ConvertedSong& converted,
                const std::string& libraryDirectory, RunReport& report) {
  SongInfo song = DescribeForPage(converted, libraryDirectory);
  report.missingSections = MissingLibraries(song);
  report.summary = PageSummaryJson(song);
}

// Runs the body of a program as the program does, and keeps in the report
// its exit status, the number of the error that stopped it and the line
// that tells why it failed (its last warning line).
void RunInto(RunReport& report, std::string_view program,
             ProgressConsole& console, const std::function<int()>& body) {
  report.status = RunReportingFailures(program, console, [&] {
    try {
      return body();
    } catch (const VortanError& error) {
      report.errorNumber = error.number();
      throw;
    }
  });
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
  std::optional<ConvertedSong> converted;
  RunInto(report, "vortan", console, [&] {
    ConversionReport run = ConvertCaptureAndReport(request, console);
    converted = std::move(run.song);
    return ExitStatusFor(run.result);
  });
  if (report.status != 0) return report;
  std::string outputBase =
      request.outputBase.empty() ? request.baseName : request.outputBase;
  report.results = {outputBase + ".MID", outputBase + ".SLG"};
  try {
    if (converted) AddSummary(*converted, request.libraryDirectory, report);
  } catch (const std::exception&) {
    // The results stand; the page then shows them without the summary.
  }
  return report;
}

RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress) {
  RunReport report;
  report.captureKind = KindOfRunCapture(baseName);
  WebConsole console(report, onProgress);
  RunInto(report, "patbank", console, [&] {
    return ExitStatusFor(PatternBank(RealFileSystem(), console, baseName));
  });
  if (report.status == 0) report.results = {baseName + ".$LB"};
  return report;
}

}  // namespace vortan::web
