/*
 * Runs BaseNameOf and DirectoryOf over one table of paths, so each row pins both the name without
 * its extension and the directory.
 */
#include "base_name.h"

#include <gtest/gtest.h>

namespace vortan::vortanw {
namespace {

struct PathCase {
  std::string path;
  std::string baseName;
  std::string directory;
};

TEST(BaseName, CutsTheExtensionOfTheFileNameOnly) {
  const std::string longDirectory = "/" + std::string(120, 'd');
  // A dot counts only after the last separator, so /songs/my.dir/song1 comes back unchanged. A
  // root keeps its separator: /song1.EX gives / and not an empty directory. The 120-character
  // directory shows that long paths are not cut.
  const PathCase cases[] = {
      {"/songs/song1.ex", "/songs/song1", "/songs"},
      {"/songs/my.dir/song1.EX", "/songs/my.dir/song1", "/songs/my.dir"},
      {"/songs/my.dir/song1", "/songs/my.dir/song1", "/songs/my.dir"},
      {"/songs/two.dots.EX", "/songs/two.dots", "/songs"},
      {"/songs/.EX", "/songs/", "/songs"},
      {"/Songs/MixedCase.Ex", "/Songs/MixedCase", "/Songs"},
      {"/song1.EX", "/song1", "/"},
      {"song1.EX", "song1", ""},
      {"", "", ""},
      {longDirectory + "/song1.EX", longDirectory + "/song1", longDirectory},
#ifdef _WIN32
      {"C:\\my.dir\\song1.ex", "C:\\my.dir\\song1", "C:\\my.dir"},
      {"C:\\song1.ex", "C:\\song1", "C:\\"},
      {"C:song1.ex", "C:song1", "C:"},
#endif
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(BaseNameOf(c.path), c.baseName) << c.path;
    EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
  }
}

}  // namespace
}  // namespace vortan::vortanw
