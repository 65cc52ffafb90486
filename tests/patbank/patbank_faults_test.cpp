// Every file operation of a patbank run failing in turn: the failure is
// reported, never taken for success.

#include <gtest/gtest.h>

#include <filesystem>

#include "io/vortan_error.h"
#include "library_builder/pattern_bank.h"
#include "library_fixture.h"
#include "tests/support/conversion_check.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/patbank/patbank_program.h"

namespace vortan::test {
namespace {

// The error number the system gives when the operation fails.
int NumberFor(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return kFileNotFound;
    case FileOperation::kCreate:
      return kAccessDenied;
    case FileOperation::kRead:
    case FileOperation::kSeek:
    case FileOperation::kSize:
      return kReadFailure;
    default:
      return kWriteFailure;
  }
}

TEST(PatbankFaults, EveryFailedOperationIsReportedWithItsNumber) {
  TempDir dir;
  PatternCapture capture;
  std::string head =
      HexBytes(R"(00 "Faults  "  00 28 FE 00 FE 00 FE 00  30 00 00 00)");
  // Two blocks, so that reads and writes happen more than once.
  for (uint8_t n = 0; n < 8; ++n)
    capture.dump += DumpedPattern(n, 0x1C, head, HexBytes("C1 3C 40 F2"));
  capture.dump += "\xF8";
  WriteFile(dir / "SONG.EX", capture.Bytes());
  const std::string base = dir / "SONG";

  FaultInjectingFileSystem fs;
  RecordingConsole clean;
  ASSERT_EQ(RunPatbank(fs, clean, base), 0);
  const std::string cleanLibrary = ReadFile(base + ".$LB");
  const std::vector<FileOperationRecord> operations = fs.operations();
  ASSERT_FALSE(operations.empty());

  for (const FileOperationRecord& op : operations) {
    SCOPED_TRACE(std::string(FileOperationName(op.operation)) + " #" +
                 std::to_string(op.occurrence) + " of " + op.path);
    std::filesystem::remove(base + ".$LB");
    fs.Reset();
    fs.FailAt(op.operation, op.occurrence, NumberFor(op.operation));
    RecordingConsole console;

    int status = RunPatbank(fs, console, base);

    if (status == 0) {
      // Only the probe that looks up the capture's name may fail unharmed.
      EXPECT_EQ(op.path, base + ".EX");
      EXPECT_EQ(op.occurrence, 1);
      EXPECT_EQ(ReadFile(base + ".$LB"), cleanLibrary);
      EXPECT_EQ(console.progress, "");
      EXPECT_TRUE(console.warnings.empty());
    } else if (status == ExitStatusFor(LibraryBuildResult::kCaptureNotFound)) {
      EXPECT_EQ(console.progress, "SYSCAP File Not Found!\n");
      EXPECT_FALSE(FileExists(base + ".$LB"));
    } else {
      EXPECT_EQ(status, NumberFor(op.operation));
      EXPECT_EQ(console.progress, "");
      ASSERT_EQ(console.warnings.size(), 1u);
      EXPECT_EQ(console.warnings[0].rfind(
                    "Error " + std::to_string(status) + ": ", 0),
                0u)
          << console.warnings[0];
    }
  }
}

}  // namespace
}  // namespace vortan::test
