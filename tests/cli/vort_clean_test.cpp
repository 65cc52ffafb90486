// vort clean: the temporaries of killed runs go, and nothing else does.

#include <algorithm>

#include "io/file_system.h"
#include "io/staged_file.h"
#include "tests/cli/vort_fixture.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

TEST_F(VortTest, CleanRemovesOnlyTheTemporariesNoRunHoldsOpen) {
  const Names leftovers = {".SONG.MID.0123456789abcdef.tmp",
                           ".SONG.SLG.1-0.tmp"};
  Names kept = {".notes.tmp", ".SONG.MID.0123456789abcdef.tmp.EX", "SONG.MID",
                "SONG.0123456789abcdef.tmp"};
  for (const std::string& name : leftovers) Put("songs/" + name, "left");
  for (const std::string& name : kept) Put("songs/" + name, "mine");
  // A run still writing a result over an earlier one holds its temporary
  // open.
  Put("songs/LIVE.MID", "earlier");
  kept.push_back("LIVE.MID");
  StagedFile running(RealFileSystem(), dir_ / "songs/LIVE.MID");
  kept.push_back(running.temporaryPath().substr(dir_.path().size() + 7));
  std::sort(kept.begin(), kept.end());
  Names all = kept;
  all.insert(all.end(), leftovers.begin(), leftovers.end());
  std::sort(all.begin(), all.end());

  ProgramResult dry = Vort({"clean", "-n", "songs"});
  EXPECT_EQ(dry.exitStatus, 0) << dry.Describe();
  EXPECT_NE(dry.out.find("would remove songs/.SONG.SLG.1-0.tmp\n"),
            std::string::npos)
      << dry.out;
  EXPECT_EQ(FilesIn("songs"), all);

  ProgramResult clean = Vort({"clean", "songs"});
  EXPECT_EQ(clean.exitStatus, 0) << clean.Describe();
  EXPECT_EQ(clean.out,
            "removed songs/.SONG.MID.0123456789abcdef.tmp\n"
            "removed songs/.SONG.SLG.1-0.tmp\n");
  EXPECT_NE(clean.err.find("in use by a running program, kept"),
            std::string::npos)
      << clean.err;
  EXPECT_EQ(FilesIn("songs"), kept);

  ProgramResult again = Vort({"clean", "songs"});
  EXPECT_EQ(again.out, "");  // only the running one is left: no line
  ProgramResult missing = Vort({"clean", "nowhere"});
  EXPECT_EQ(missing.exitStatus, 1) << missing.Describe();
}

}  // namespace
}  // namespace vortan::test
