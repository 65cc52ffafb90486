#include "io/listings_taken_once.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "io/find_ignoring_case.h"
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

}  // namespace
}  // namespace vortan
