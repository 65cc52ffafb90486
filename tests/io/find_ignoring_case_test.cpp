/*
 * Checks how a file is found when the case of its name on disk may differ from the one asked for.
 * The number passed along is how many characters at the end of the name may differ in case; npos
 * frees the whole name. An exact match wins, then the lowest match in byte order. When nothing
 * matches, the find function returns the path it was given, the opening function throws, and the
 * third gives an empty optional.
 */
#include "io/find_ignoring_case.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "io/file_system.h"
#include "io/listings_taken_once.h"
#include "io/vortan_error.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

TEST(FindIgnoringCase, PrefersTheExactNameThenAnyCaseOfTheFreePart) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  test::WriteFile(dir / "Song.ex", "");
  // The last three characters, .EX, are free, so .ex matches while "Song" has to agree exactly.
  EXPECT_EQ(FindIgnoringCase(fs, dir / "Song.EX", 3), dir / "Song.ex");
  // The fixed part keeps its case: "song" is another file.
  EXPECT_EQ(FindIgnoringCase(fs, dir / "song.EX", 3), dir / "song.EX");
  // Puts both spellings side by side, which needs a file system that tells case apart.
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

// Among names that differ only in case, the lowest in byte order is chosen
// whatever order the directory lists them in: all 64 cases of "normal".
TEST(FindIgnoringCase, ChoosesTheLowestOfSeveralCases) {
  test::TempDir dir;
  const std::string base = "normal";
  // Bit i of the mask makes letter i a capital by subtracting 32, the ASCII distance: 0 gives
  // normal, 63 gives NORMAL. Mask 1, Normal, is left out so that the name asked for has no exact
  // match.
  for (unsigned mask = 0; mask < (1U << base.size()); ++mask) {
    std::string name = base;
    for (size_t i = 0; i < name.size(); ++i)
      if ((mask >> i & 1U) != 0) name[i] = static_cast<char>(name[i] - 32);
    if (name != "Normal") test::WriteFile(dir / (name + ".$LB"), "");
  }
  // The same through a listing kept for the lookups of a whole batch.
  ListingsTakenOnce listedOnce(RealFileSystem());
  for (FileSystem* fs :
       {&RealFileSystem(), static_cast<FileSystem*>(&listedOnce)}) {
    // The second round has the listing file system answer from what it already holds.
    for (int twice = 0; twice < 2; ++twice) {
      // Capitals come before small letters in byte order, so NORMAL is the lowest.
      EXPECT_EQ(FindIgnoringCase(*fs, dir / "Normal.$LB", std::string::npos),
                dir / "NORMAL.$LB");
      // With just $lb free, the fixed part "Normal." has no file, and the path comes back
      // unchanged.
      EXPECT_EQ(FindIgnoringCase(*fs, dir / "Normal.$lb", 3),
                dir / "Normal.$lb");
      EXPECT_EQ(FindIgnoringCase(*fs, dir / "normal.$lb", 3),
                dir / "normal.$LB");
    }
  }
}

TEST(OpenIgnoringCase, OpensWhatFindIgnoringCaseFindsAndNamesIt) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  test::WriteFile(dir / "Song.ex", "a");
  BinaryFile other = OpenIgnoringCase(fs, dir / "Song.EX", 3);
  EXPECT_EQ(other.name(), dir / "Song.ex");
  EXPECT_EQ(other.ReadByte(), 'a');
  // Different contents prove which of the two files was opened, beyond the name it reports.
  test::WriteFile(dir / "Song.EX", "b");
  BinaryFile exact = OpenIgnoringCase(fs, dir / "Song.EX", 3);
  EXPECT_EQ(exact.name(), dir / "Song.EX");
  EXPECT_EQ(exact.ReadByte(), 'b');
  try {
    OpenIgnoringCase(fs, dir / "song.EX", 3);
    ADD_FAILURE() << "opened a file of another name";
  } catch (const VortanError& error) {
    EXPECT_EQ(error.number(), kFileNotFound);
  }
}

// A file that may be missing: no file then, and no exception on the way.
TEST(OpenIgnoringCaseIfPresent, FindsAnyCaseAndGivesNoFileWhenAbsent) {
  test::TempDir dir;
  FileSystem& fs = RealFileSystem();
  test::WriteFile(dir / "NORMAL.$LB", "n");
  // A folder bearing a library's name, which must count as absent below.
  ASSERT_EQ(mkdir((dir / "Intro.$LB").c_str(), 0700), 0);
  std::optional<BinaryFile> found;
  EXPECT_NO_THROW(found = OpenIgnoringCaseIfPresent(fs, dir / "Normal.$LB",
                                                    std::string::npos));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name(), dir / "NORMAL.$LB");
  EXPECT_EQ(found->ReadByte(), 'n');
  // In turn: no such name, a name held by a folder, and a folder that does not exist. The optional
  // still holds the opened library at first, so the check also shows that the call replaces it.
  for (const char* absent : {"Vari.$LB", "Intro.$LB", "none/Vari.$LB"}) {
    SCOPED_TRACE(absent);
    EXPECT_NO_THROW(
        found = OpenIgnoringCaseIfPresent(fs, dir / absent, std::string::npos));
    EXPECT_FALSE(found);
  }
}

}  // namespace
}  // namespace vortan
