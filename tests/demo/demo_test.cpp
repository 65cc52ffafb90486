// The demo as a newcomer's first command makes it: generated, its seven
// pattern libraries built by patbank, the song converted by vortan, and
// DEMO.MID read back by a strict structural check and by mido.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "capture/section_kind.h"
#include "tests/support/midi_structure.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

class Demo : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    make_ = RunProgram(MAKE_DEMO_PROGRAM, {dir_->path()});
    for (std::string_view section : kSectionNames)
      patbank_.push_back(
          RunProgram(PATBANK_PROGRAM, {std::string(section)}, dir_->path()));
    vortan_ = RunProgram(VORTAN_PROGRAM, {"DEMO"}, dir_->path());
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::unique_ptr<TempDir> dir_;
  static ProgramResult make_;
  static std::vector<ProgramResult> patbank_;
  static ProgramResult vortan_;
};

std::unique_ptr<TempDir> Demo::dir_;
ProgramResult Demo::make_;
std::vector<ProgramResult> Demo::patbank_;
ProgramResult Demo::vortan_;

TEST_F(Demo, ConvertsWithEverySectionAndPlayShown) {
  ASSERT_EQ(make_.exitStatus, 0) << make_.Describe();
  for (const ProgramResult& run : patbank_) {
    EXPECT_EQ(run.exitStatus, 0) << run.Describe();
    EXPECT_EQ(run.out + run.err, "");
  }
  ASSERT_EQ(vortan_.exitStatus, 0) << vortan_.Describe();
  EXPECT_EQ(vortan_.err, "");
  // Eight pattern starts in the 20 measures played; eleven plays of their
  // patterns in each part.
  EXPECT_EQ(vortan_.out,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n"
            "Track3(CH 2) Convert[..Reading....Writing..] End\n"
            "Backing Track ..Reading.. End\n"
            "Track1(Tempo) Convert..Writing.. End\n"
            "Track6,7,8,9(CH 5,6,7,10) Convert\n"
            "Pattern Reading........\n"
            "Track6...........[Writing]End\n"
            "Track7...........[Writing]End\n"
            "Track8...........[Writing]End\n"
            "Track9...........[Writing]End\n"
            "Complete!\n");
  EXPECT_TRUE(FileExists(*dir_ / "DEMO.SLG"));
}

TEST_F(Demo, MidiFilePassesTheStrictStructureCheck) {
  ASSERT_EQ(vortan_.exitStatus, 0) << vortan_.Describe();
  EXPECT_EQ(MidiStructureProblem(ReadFile(*dir_ / "DEMO.MID")), "");
}

TEST_F(Demo, MidoReadsBackTheMusicTheDemoIsMadeToShow) {
  ASSERT_EQ(vortan_.exitStatus, 0) << vortan_.Describe();
  ProgramResult check =
      RunProgram(PYTHON_PROGRAM, {CHECK_DEMO_MIDI, *dir_ / "DEMO.MID"});
  EXPECT_EQ(check.exitStatus, 0) << check.Describe();
}

}  // namespace
}  // namespace vortan::test
