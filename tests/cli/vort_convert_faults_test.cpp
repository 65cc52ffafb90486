// vort convert with failing file operations: a run whose results landed is
// a success, and one that fails leaves no result.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "frontends/cli/commands.h"
#include "tests/cli/vort_songs.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/fault_plan.h"
#include "tests/support/in_memory_file_system.h"

namespace vortan::test {
namespace {

// The chart song beside its libraries (one of the libraries it plays is
// missing, so vort also has something to say about them).
InMemoryFileSystem ChartSongFiles() {
  InMemoryFileSystem fs;
  fs.Put("SONG.EX", ChartSongCapture());
  for (const auto& [name, bytes] : ChartLibraries()) fs.Put(name, bytes);
  return fs;
}

// vort convert SONG, one file at a time, on fs; its exit status.
int VortConvert(FileSystem& fs) {
  CLI::App app;
  Command convert = AddConvertCommand(app, fs);
  app.parse("convert SONG -j 1", false);
  CliConsole console(Verbosity::kNormal);  // keeps what it would print
  return convert.run(console);
}

// The run reads the capture and the libraries once: a fault after both
// results landed cannot turn them into a failure. (A library that cannot
// be opened is missing: the song converts without it.)
TEST(VortConvertFaults, ASuccessIsExactlyTwoLandedResults) {
  InMemoryFileSystem cleanFiles = ChartSongFiles();
  FaultInjectingFileSystem cleanRun(cleanFiles);
  ASSERT_EQ(VortConvert(cleanRun), 0);
  const std::vector<PlannedFault> plan = PlanFaults(cleanRun.operations());
  ASSERT_GT(plan.size(), 20u);

  for (const PlannedFault& fault : plan) {
    SCOPED_TRACE(fault.Describe());
    InMemoryFileSystem fs = ChartSongFiles();
    FaultInjectingFileSystem faulty(fs);
    fault.InjectInto(faulty);
    const int status = VortConvert(faulty);
    const bool midi = fs.Exists("SONG.MID"), text = fs.Exists("SONG.SLG");
    EXPECT_EQ(midi, text);
    EXPECT_EQ(status, midi ? 0 : 1);
  }
}

}  // namespace
}  // namespace vortan::test
