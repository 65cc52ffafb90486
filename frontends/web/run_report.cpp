#include "frontends/web/run_report.h"

#include <exception>
#include <new>

#include "frontends/web/web_console.h"
#include "io/vortan_error.h"
#include "tools/patbank/pattern_bank.h"

namespace vortan::web {
namespace {

int ExitStatus(ConversionResult result) {
  switch (result) {
    case ConversionResult::kConverted:
      return 0;
    case ConversionResult::kCaptureNotFound:
      return 2;
    case ConversionResult::kNotSongCapture:
      return 1;
  }
  return 1;
}

// The error as the programs end with it: a one-line report and the error
// number as status (numbers a status cannot carry become 1).
void Fail(RunReport& report, int number, std::string line) {
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  report.errorNumber = number;
  report.error = std::move(line);
  report.status = number >= 1 && number <= 255 ? number : 1;
}

}  // namespace

RunReport ConvertSong(const ConversionRequest& request,
                      const ProgressSink& onProgress) {
  RunReport report;
  WebConsole console(report, onProgress);
  try {
    report.status = ExitStatus(ConvertCapture(request, console));
  } catch (const VortanError& error) {
    Fail(report, error.number(), error.what());
  } catch (const std::bad_alloc&) {
    Fail(report, kGeneralFailure, "vortan: out of memory");
  } catch (const std::exception& error) {
    Fail(report, kGeneralFailure, std::string("vortan: ") + error.what());
  }
  return report;
}

RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress) {
  RunReport report;
  WebConsole console(report, onProgress);
  try {
    report.status = PatternBank(RealFileSystem(), console, baseName);
  } catch (const std::bad_alloc&) {
    console.Warn("patbank: out of memory");
    report.status = kGeneralFailure;
  } catch (const std::exception& error) {
    console.Warn(std::string("patbank: ") + error.what());
    report.status = kGeneralFailure;
  }
  return report;
}

}  // namespace vortan::web
