/*
 * Checks splitting, joining and classifying paths as pure work on strings, without touching a
 * file. The flavour is passed with each call, so POSIX and Windows rules are both tested on
 * whatever system runs this. Tables hold the expected parts, and the loops behind them also check
 * how the functions fit together, such as a joined path splitting back into its folder and file
 * name.
 */
#include "io/path.h"

#include <gtest/gtest.h>

#include <string>

namespace vortan {
namespace {

// In each row folder and fileName together give back path, and stem and extension give back
// fileName. The directory is the folder without its last separator, except where that separator
// belongs to a root.
struct SplitCase {
  PathFlavour flavour;
  std::string path;
  std::string folder;
  std::string fileName;
  std::string stem;
  std::string extension;
  std::string directory;
};

constexpr PathFlavour kPosix = PathFlavour::kPosix;
constexpr PathFlavour kWindows = PathFlavour::kWindows;

TEST(Path, SplitsIntoFolderFileNameStemAndExtension) {
  // Longer than the 255 characters many file systems allow for one name; as nothing is opened, it
  // must split like a short one.
  const std::string longFolder = "/" + std::string(300, 'd') + "/";
  const SplitCase cases[] = {
      {kPosix, "songs/SONG.EX", "songs/", "SONG.EX", "SONG", ".EX", "songs"},
      {kPosix, "SONG.EX", "", "SONG.EX", "SONG", ".EX", ""},
      {kPosix, "SONG", "", "SONG", "SONG", "", ""},
      {kPosix, "", "", "", "", "", ""},
      {kPosix, "/SONG.EX", "/", "SONG.EX", "SONG", ".EX", "/"},
      {kPosix, "a//SONG", "a//", "SONG", "SONG", "", "a/"},
      {kPosix, "my.dir/SONG", "my.dir/", "SONG", "SONG", "", "my.dir"},
      {kPosix, "s/two.dots.EX", "s/", "two.dots.EX", "two.dots", ".EX", "s"},
      {kPosix, "s/.EX", "s/", ".EX", "", ".EX", "s"},
      {kPosix, "songs/", "songs/", "", "", "", "songs"},
      {kPosix, longFolder + "A.EX", longFolder, "A.EX", "A", ".EX",
       longFolder.substr(0, longFolder.size() - 1)},
      // A backslash is a character of a POSIX name, a colon too.
      {kPosix, "C:\\s\\A.EX", "", "C:\\s\\A.EX", "C:\\s\\A", ".EX", ""},
      {kWindows, "C:\\s\\A.EX", "C:\\s\\", "A.EX", "A", ".EX", "C:\\s"},
      {kWindows, "C:/s/A.EX", "C:/s/", "A.EX", "A", ".EX", "C:/s"},
      {kWindows, "s/t\\A.EX", "s/t\\", "A.EX", "A", ".EX", "s/t"},
      {kWindows, "C:\\A.EX", "C:\\", "A.EX", "A", ".EX", "C:\\"},
      {kWindows, "C:A.EX", "C:", "A.EX", "A", ".EX", "C:"},
      {kWindows, "C:", "C:", "", "", "", "C:"},
      {kWindows, "\\A.EX", "\\", "A.EX", "A", ".EX", "\\"},
      {kWindows, "\\\\srv\\share\\A.EX", "\\\\srv\\share\\", "A.EX", "A", ".EX",
       "\\\\srv\\share\\"},
      {kWindows, "\\\\srv\\share\\s\\A.EX", "\\\\srv\\share\\s\\", "A.EX", "A",
       ".EX", "\\\\srv\\share\\s"},
      {kWindows, "//srv/share/A.EX", "//srv/share/", "A.EX", "A", ".EX",
       "//srv/share/"},
      // The share is a root, not a file name, and its dots are no extension.
      {kWindows, "\\\\srv\\my.share", "\\\\srv\\my.share", "", "", "",
       "\\\\srv\\my.share"},
      {kWindows, "\\\\srv", "\\\\srv", "", "", "", "\\\\srv"},
      {kWindows, "my.dir\\SONG", "my.dir\\", "SONG", "SONG", "", "my.dir"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path, c.flavour), c.folder);
    EXPECT_EQ(FileNameOf(c.path, c.flavour), c.fileName);
    EXPECT_EQ(StemOf(c.path, c.flavour), c.stem);
    EXPECT_EQ(ExtensionOf(c.path, c.flavour), c.extension);
    // Cuts the extension off the whole path and keeps the folder: s/two.dots.EX, 13 characters,
    // loses its last 3.
    EXPECT_EQ(WithoutExtension(c.path, c.flavour),
              c.path.substr(0, c.path.size() - c.extension.size()));
    EXPECT_EQ(DirectoryOf(c.path, c.flavour), c.directory);
  }
}

TEST(Path, AbsoluteOnlyFromTheRoot) {
  struct AbsoluteCase {
    PathFlavour flavour;
    std::string path;
    bool absolute;
  };
  // On Windows a drive or a leading separator alone is not enough: C:songs depends on the drive's
  // current folder and \songs on the current drive. A drive followed by a separator, or a leading
  // pair of separators, fixes the root.
  const AbsoluteCase cases[] = {
      {kPosix, "/", true},
      {kPosix, "/songs/A.EX", true},
      {kPosix, "songs/A.EX", false},
      {kPosix, "", false},
      {kPosix, "C:\\songs", false},
      {kWindows, "C:\\songs", true},
      {kWindows, "C:/songs", true},
      {kWindows, "C:\\", true},
      {kWindows, "C:songs", false},
      {kWindows, "C:", false},
      {kWindows, "\\songs", false},
      {kWindows, "/songs", false},
      {kWindows, "\\\\srv\\share\\A.EX", true},
      {kWindows, "//srv/share", true},
      {kWindows, "songs\\A.EX", false},
      {kWindows, "", false},
  };
  for (const AbsoluteCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsolutePath(c.path, c.flavour), c.absolute);
  }
}

TEST(Path, JoinsAddingTheFoldersOwnSeparatorWhereNoneEnds) {
  struct JoinCase {
    PathFlavour flavour;
    std::string folder;
    std::string joined;
  };
  const JoinCase cases[] = {
      {kPosix, "", "Normal.$LB"},
      {kPosix, "lib", "lib/Normal.$LB"},
      {kPosix, "lib/", "lib/Normal.$LB"},
      {kPosix, "/", "/Normal.$LB"},
      {kPosix, "lib\\", "lib\\/Normal.$LB"},
      {kWindows, "", "Normal.$LB"},
      {kWindows, "lib", "lib/Normal.$LB"},
      {kWindows, "C:\\songs\\lib", "C:\\songs\\lib\\Normal.$LB"},
      {kWindows, "C:/songs/lib", "C:/songs/lib/Normal.$LB"},
      {kWindows, "\\\\?\\C:\\lib", "\\\\?\\C:\\lib\\Normal.$LB"},
      {kWindows, "lib/", "lib/Normal.$LB"},
      {kWindows, "lib\\", "lib\\Normal.$LB"},
      {kWindows, "C:", "C:Normal.$LB"},
      {kWindows, "C:\\", "C:\\Normal.$LB"},
      {kWindows, "\\\\srv\\share", "\\\\srv\\share\\Normal.$LB"},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(JoinPath(c.folder, "Normal.$LB", c.flavour), c.joined);
    // Splitting has to undo the join: lib gives lib/Normal.$LB, whose folder is lib/, the same as
    // lib with its final separator added. For an empty folder both sides stay empty.
    EXPECT_EQ(FolderOf(c.joined, c.flavour),
              WithFinalSeparator(c.folder, c.flavour));
    EXPECT_EQ(FileNameOf(c.joined, c.flavour), "Normal.$LB");
  }
}

}  // namespace
}  // namespace vortan
