#include "io/listings_taken_once.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "io/find_ignoring_case.h"
#include "io/staged_file.h"
#include "io/vortan_error.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using Names = std::vector<std::string>;

Names Visited(FileSystem& fs, const std::string& dir) {
  Names names;
  fs.VisitDirectory(dir, [&](std::string_view name) {
    if (name != "." && name != "..") names.emplace_back(name);
  });
  std::sort(names.begin(), names.end());
  return names;
}

// Each folder is read at its first visit, and every later one, from any
// thread, is shown that listing; other calls reach the folder itself.
TEST(ListingsTakenOnce, ShowsEachFolderAsItsFirstVisitFoundIt) {
  test::TempDir dir;
  test::WriteFile(dir / "a.EX", "");
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
  test::WriteFile(dir / "sub/b.EX", "");
  ListingsTakenOnce fs(RealFileSystem());
  EXPECT_EQ(Visited(fs, dir.path()), (Names{"a.EX", "sub"}));
  EXPECT_EQ(Visited(fs, dir / "missing"), Names{});

  test::WriteFile(dir / "later.EX", "");
  ASSERT_EQ(mkdir((dir / "missing").c_str(), 0700), 0);
  EXPECT_EQ(Visited(fs, dir.path()), (Names{"a.EX", "sub"}));
  EXPECT_EQ(Visited(fs, dir / "missing"), Names{});
  EXPECT_EQ(Visited(fs, dir / "sub"), Names{"b.EX"});
  EXPECT_NE(fs.OpenIfPresent(dir / "later.EX"), nullptr);

  std::vector<Names> seen(8);
  std::vector<std::thread> threads;
  threads.reserve(seen.size());
  for (Names& names : seen)
    threads.emplace_back([&] { names = Visited(fs, dir / "sub"); });
  for (std::thread& thread : threads) thread.join();
  for (const Names& names : seen) EXPECT_EQ(names, Names{"b.EX"});
}

// With result names free unless listed, a name the folder's first listing
// lacks in every case is free without a lookup, a listed one is examined
// as the folder finds it; a folder that appears at a free name afterwards
// is met when the result is put in place, which then fails and leaves it.
TEST(ListingsTakenOnce, ResultNamesMissingFromTheListingAreFree) {
  test::TempDir dir;
  test::WriteFile(dir / "OLD.MID", "old");
  test::WriteFile(dir / "song.slg", "lower case");
  ASSERT_EQ(mkdir((dir / "KEPT.SLG").c_str(), 0700), 0);
  ListingsTakenOnce fs(RealFileSystem(),
                       ListingsTakenOnce::ResultNames::kFreeUnlessListed);
  std::unique_ptr<Folder> folder = fs.OpenFolder(dir.path());
  ASSERT_EQ(mkdir((dir / "LATE.MID").c_str(), 0700), 0);
  EXPECT_EQ(folder->Examine("NEW.MID"), Occupant::kNothing);
  EXPECT_EQ(folder->Examine("LATE.MID"), Occupant::kNothing);
  EXPECT_EQ(folder->Examine("OLD.MID"), Occupant::kReplaceable);
  EXPECT_EQ(folder->Examine("KEPT.SLG"), Occupant::kKept);
  // Listed in another case: looked up, and on this system not there.
  EXPECT_EQ(folder->Examine("SONG.SLG"), Occupant::kNothing);

  try {
    StagedFile late(fs, dir / "LATE.MID");
    late.Commit();
    ADD_FAILURE() << "committed over a folder";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kAccessDenied);
  }
  EXPECT_EQ(dir.Files(),
            (Names{"KEPT.SLG", "LATE.MID", "OLD.MID", "song.slg"}));

  ListingsTakenOnce lookedUp(RealFileSystem());
  EXPECT_EQ(lookedUp.OpenFolder(dir.path())->Examine("LATE.MID"),
            Occupant::kKept);
}

// A folder that may be written but not read gives no listing: its names
// are looked up, so a result kept read-only there is still refused.
TEST(ListingsTakenOnce, AFolderThatCannotBeListedIsLookedUp) {
  if (geteuid() != 0) GTEST_SKIP() << "needs another user";
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(mkdir((dir / "out").c_str(), 0733), 0);
  ASSERT_EQ(chown((dir / "out").c_str(), 65534, 65534), 0);
  test::WriteFile(dir / "out/SONG.MID", "kept");
  ASSERT_EQ(chmod((dir / "out/SONG.MID").c_str(), 0444), 0);
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65533) != 0 || setuid(65533) != 0) _exit(90);
    ListingsTakenOnce fs(RealFileSystem(),
                         ListingsTakenOnce::ResultNames::kFreeUnlessListed);
    _exit(fs.OpenFolder(dir / "out")->Examine("SONG.MID") == Occupant::kKept
              ? 0
              : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace vortan
