#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "capture/section_kind.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

// The build reads the names out of the header for the scripts and the
// browser tests: its file holds them all, one a line, in the order of the
// codes.
TEST(SectionNames, TheBuildsListIsTheHeaders) {
  std::string expected;
  for (std::string_view name : kSectionNames) expected.append(name) += '\n';
  EXPECT_EQ(test::ReadFile(SECTION_NAMES_FILE), expected);
}

}  // namespace
}  // namespace vortan
