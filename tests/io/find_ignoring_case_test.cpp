#include <gtest/gtest.h>

#include "io/file_system.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

TEST(FindIgnoringCase, PrefersTheExactNameThenAnyCaseOfTheFreePart) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  test::WriteFile(dir / "Song.ex", "");
  EXPECT_EQ(FindIgnoringCase(fs, dir / "Song.EX", 3), dir / "Song.ex");
  // The fixed part keeps its case: "song" is another file.
  EXPECT_EQ(FindIgnoringCase(fs, dir / "song.EX", 3), dir / "song.EX");
  test::WriteFile(dir / "Song.EX", "");
  EXPECT_EQ(FindIgnoringCase(fs, dir / "Song.EX", 3), dir / "Song.EX");
}

TEST(FindIgnoringCase, WholeNameForLibraries) {
  test::TempDir dir;
  test::WriteFile(dir / "NORMAL.$LB", "");
  EXPECT_EQ(
      FindIgnoringCase(RealFileSystem(), dir / "Normal.$LB", std::string::npos),
      dir / "NORMAL.$LB");
  EXPECT_EQ(
      FindIgnoringCase(RealFileSystem(), dir / "Vari.$LB", std::string::npos),
      dir / "Vari.$LB");
}

}  // namespace
}  // namespace vortan
