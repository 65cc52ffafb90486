// vort hands render and play over to vort-listen, the program that loads the
// synthesiser: vort itself starts without it, and what the two commands
// print and give is vort-listen's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

// The shared libraries the loader would map for program.
std::string LoadedLibraries(const std::string& program) {
  RunOptions options;
  options.environment = {"LD_TRACE_LOADED_OBJECTS=1"};
  return RunNative(program, {}, options).out;
}

TEST(VortListening, VortStartsWithoutTheSynthesiser) {
  EXPECT_EQ(LoadedLibraries(VORT_PROGRAM).find("libfluidsynth"),
            std::string::npos);
  EXPECT_NE(LoadedLibraries(VORT_LISTEN_PROGRAM).find("libfluidsynth"),
            std::string::npos);
}

// The same help, usage errors and runs through vort as from vort-listen:
// vort's command line reaches it whole ("help" words, "--", a song).
TEST(VortListening, RenderAndPlayAreVortListensOwn) {
  TempDir dir;
  WriteFile(dir / "notes.txt", "no song");
  const std::vector<std::vector<std::string>> lines = {
      {"--help"},
      {"help", "render"},
      {"play", "--help"},
      {"render", "--tempo"},
      {"play"},
      {"render", "--", "notes.txt"},
      {"render", "missing.EX"},
  };
  RunOptions options;
  options.workingDirectory = dir.path();
  for (const std::vector<std::string>& args : lines) {
    std::string shown;
    for (const std::string& arg : args) shown += " " + arg;
    SCOPED_TRACE("vort" + shown);
    ProgramResult vort = RunNative(VORT_PROGRAM, args, options);
    ProgramResult listen = RunNative(VORT_LISTEN_PROGRAM, args, options);
    EXPECT_EQ(vort.out, listen.out);
    EXPECT_EQ(vort.err, listen.err);
    EXPECT_EQ(vort.exitStatus, listen.exitStatus);
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace vortan::test
