/*
 * Runs one build from opening the capture to committing the library. A capture that cannot be
 * opened or is of another kind ends in a console line and a result value, while a failure during
 * the build leaves as an exception before Commit is reached.
 */
#include "library_builder/pattern_bank.h"

#include <optional>

#include "capture/capture_header.h"
#include "io/binary_file.h"
#include "io/find_ignoring_case.h"
#include "io/vortan_error.h"
#include "library_builder/build_pattern_library.h"

namespace vortan {
namespace {

std::optional<BinaryFile> OpenCapture(FileSystem& fs,
                                      const std::string& baseName) {
  try {
    return OpenIgnoringCase(fs, baseName + ".EX", 3);
  } catch (const VortanError&) {
    // A VortanError on opening, whatever its cause, is reported as a capture not found.
    return std::nullopt;
  }
}

}  // namespace

LibraryBuildResult PatternBank(FileSystem& fs, ProgressConsole& console,
                               const std::string& baseName) {
  std::optional<BinaryFile> capture = OpenCapture(fs, baseName);
  if (!capture) {
    console.WriteLine("SYSCAP File Not Found!");
    return LibraryBuildResult::kCaptureNotFound;
  }
  LibraryBuildResult result = LibraryBuildResult::kBuilt;
  // Stays empty when the header check fails, so that the commit below is skipped.
  std::optional<StagedFile> library;
  if (CheckCaptureHeader(*capture, CaptureKind::kAllPatterns)) {
    library.emplace(BuildPatternLibrary(fs, *capture, baseName, console));
  } else {
    console.WriteLine("Not All Pattern File!");
    result = LibraryBuildResult::kNotAllPatternCapture;
  }
  capture->Close();
  // Last, so that a run that fails anywhere leaves an earlier library.
  if (library) library->Commit();
  return result;
}

}  // namespace vortan
