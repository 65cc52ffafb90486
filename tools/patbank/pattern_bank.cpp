#include "tools/patbank/pattern_bank.h"

#include <optional>

#include "capture/capture_header.h"
#include "io/binary_file.h"
#include "io/vortan_error.h"
#include "tools/patbank/build_pattern_library.h"

namespace vortan {
namespace {

// The block sequence of an all-pattern capture begins inside its header.
constexpr int64_t kFirstBlockTag = 4;

std::optional<BinaryFile> OpenCapture(FileSystem& fs,
                                      const std::string& baseName) {
  try {
    return BinaryFile::OpenForReading(
        fs, FindIgnoringCase(fs, baseName + ".EX", 3));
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
    if (CheckCaptureHeader(*capture, CaptureKind::kAllPatterns)) {
      capture->Seek(kFirstBlockTag);
      BuildPatternLibrary(fs, *capture, baseName, console);
    } else {
      console.WriteLine("Not All Pattern File!");
      status = kNotAllPatternCapture;
    }
    capture->Close();
    return status;
  } catch (const VortanError& error) {
    console.Warn(error.what());
    int number = error.number();
    return number >= 1 && number <= 255 ? number : kGeneralFailure;
  }
}

}  // namespace vortan
