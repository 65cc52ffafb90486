#include "frontends/common/stdio_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontends/common/exit_status.h"
#include "io/vortan_error.h"
#include "tests/support/error_number.h"

namespace vortan::test {
namespace {

std::string Contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// Into a file (no terminal) the progress is held, and shown before each
// warning and at Flush: both streams in one file keep the order written.
TEST(StdioConsole, HeldProgressShowsBeforeEachWarningAndAtFlush) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  StdioConsole console = StdioConsole::HoldingProgress(file, file);
  console.WriteLine("Track2 End");
  console.Write("Pattern Reading..");
  EXPECT_EQ(Contents(file), "");
  console.Warn("song.EX: warning: dropped");
  console.WriteLine(".. End");
  EXPECT_EQ(Contents(file),
            "Track2 End\nPattern Reading..song.EX: warning: dropped\n");
  console.Flush();
  EXPECT_EQ(Contents(file),
            "Track2 End\nPattern Reading..song.EX: warning: dropped\n.. End\n");
  std::fclose(file);
}

// Progress that cannot be shown is the failure reported, where it shows:
// before the warning (which is not shown) or at Flush; the failure that
// ended a run is then still reported, on standard error.
TEST(StdioConsole, HeldProgressThatCannotBeWrittenIsErrorHundredAndOne) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  StdioConsole console = StdioConsole::HoldingProgress(full, err);
  console.WriteLine("Track2 End");
  EXPECT_EQ(ErrorNumberOf([&] { console.Warn("song.EX: warning: w"); }),
            kWriteFailure);
  console.WriteLine("Track3 End");
  EXPECT_EQ(ErrorNumberOf([&] { console.Flush(); }), kWriteFailure);
  EXPECT_EQ(Contents(err), "");

  console.WriteLine("Track4 End");
  int status = RunReportingFailures("vortan", console, [&]() -> int {
    throw IoError(kReadFailure, "cannot read", "Normal.$LB");
  });
  EXPECT_EQ(status, kWriteFailure);
  EXPECT_EQ(Contents(err), "Error 101: cannot write standard output\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace vortan::test
