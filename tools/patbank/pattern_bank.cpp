/*
 * Opens the capture, checks its header and only then builds the library, turning each outcome into
 * an exit status. The library stays staged while the capture is read and closed.
 */
#include "tools/patbank/pattern_bank.h"

#include <optional>

#include "capture/capture_header.h"
#include "frontends/common/exit_status.h"
#include "io/binary_file.h"
#include "io/find_ignoring_case.h"
#include "io/vortan_error.h"
#include "tools/patbank/build_pattern_library.h"

namespace vortan {
namespace {

std::optional<BinaryFile> OpenCapture(FileSystem& fs,
                                      const std::string& baseName) {
  // Every VortanError while opening counts as a capture not found, so the caller returns 2 without
  // a numbered report.
  try {
    return OpenIgnoringCase(fs, baseName + ".EX", 3);
  } catch (const VortanError&) {
    return std::nullopt;
  }
}

}  // namespace

int PatternBank(FileSystem& fs, ProgressConsole& console,
                const std::string& baseName) {
  std::optional<BinaryFile> capture = OpenCapture(fs, baseName);
  if (!capture) {
    console.WriteLine("SYSCAP File Not Found!");
    return kCaptureNotFound;
  }
  try {
    int status = kBuilt;
    // Stays empty when the header check fails, so that nothing is committed.
    std::optional<StagedFile> library;
    if (CheckCaptureHeader(*capture, CaptureKind::kAllPatterns)) {
      library.emplace(BuildPatternLibrary(fs, *capture, baseName, console));
    } else {
      console.WriteLine("Not All Pattern File!");
      status = kNotAllPatternCapture;
    }
    capture->Close();
    // Last, so that a run that fails anywhere leaves an earlier library.
    if (library) library->Commit();
    return status;
  } catch (const VortanError& error) {
    // Errors from the header check, the build, the close and the commit all end here.
    console.Warn(error.what());
    return ExitStatusFor(error);
  }
}

}  // namespace vortan
