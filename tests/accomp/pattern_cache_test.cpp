#include "accomp/pattern_cache.h"

#include <gtest/gtest.h>

#include "io/vortan_error.h"
#include "tests/accomp/accomp_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/track_listing.h"

namespace vortan::test {
namespace {

class PartStreamEndsTest : public ::testing::Test {
 protected:
  // Where the stream from start ends, asked of ends.
  std::optional<PartStreamEnd> Find(PartStreamEnds& ends, int64_t start) {
    BinaryFile file = BinaryFile::OpenForReading(fs_, "file");
    try {
      return ends.Find(file, file.Size(), start);
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kReadFailure);
      EXPECT_EQ(error.file(), "file");
      return std::nullopt;  // no end within the limit
    }
  }

  std::optional<PartStreamEnd> FindAfresh(int64_t start) {
    PartStreamEnds fresh;
    return Find(fresh, start);
  }

  InMemoryFileSystem fs_;
};

constexpr auto kEndByte = PartStreamEnd::kEndByte;
constexpr auto kEndOfFile = PartStreamEnd::kEndOfFile;

TEST_F(PartStreamEndsTest, FindsTheEndByteThatIsAnEventCode) {
  struct Case {
    const char* stream;
    int64_t start;
    std::optional<PartStreamEnd> end;
  } cases[] = {
      {"F2", 0, kEndByte},
      {"C0 F2 64 F2", 0, kEndByte},          // the first F2 is a note number
      {"C0 F2 64 FB F2 F2", 0, kEndOfFile},  // and these a control change
      {"C0 F2 64", 1, kEndByte},             // read from 1: F2 is a code
      {"FE 00", 0, kEndOfFile},
      {"", 0, kEndOfFile},
  };
  for (const Case& c : cases) {
    fs_.Put("file", HexBytes(c.stream));
    EXPECT_EQ(FindAfresh(c.start), c.end) << c.stream << " from " << c.start;
  }
}

TEST_F(PartStreamEndsTest, StreamsSharingARunEndAsIfEachWereScannedAlone) {
  // Notes from 0, the stream from 300000 (a note code) has its end byte
  // after 900000 bytes: the one from 0 has not, within 1 MB. The file is
  // longer than the limit of both.
  std::string notes;
  while (notes.size() <= 1'200'000) notes += HexBytes("C5 3C 64");
  notes[1'200'000] = '\xF2';
  fs_.Put("file", notes + std::string(2 << 20, '\0'));
  const int64_t starts[] = {300'000, 0, 300'001, 1, 300'002, 900'000};
  PartStreamEnds shared;
  for (int64_t start : starts)
    EXPECT_EQ(Find(shared, start), FindAfresh(start)) << start;
  EXPECT_EQ(FindAfresh(300'000), kEndByte);
  EXPECT_EQ(FindAfresh(0), std::nullopt);
  // In the other order too.
  PartStreamEnds reversed;
  EXPECT_EQ(Find(reversed, 0), std::nullopt);
  EXPECT_EQ(Find(reversed, 300'000), kEndByte);
}

class PatternCacheTest : public ::testing::Test, public AccompFixture {};

TEST_F(PatternCacheTest, DecodesEachPatternOnceAndOnlyAsFarAsItsPlays) {
  // Part 1: a note at 0, a note at 4095 and 1000 more at 4096 and later;
  // part 3: a note at 0.
  std::string part = HexBytes("C5 3C 64 BF 7F C5 40 64");
  for (int i = 0; i < 1000; ++i) part += HexBytes("81 C5 43 64");
  LibraryPattern pattern = Pattern(0, 4, 4, 0);
  pattern.parts = {part + HexBytes("F2"), std::nullopt, HexBytes("C1 24 50 F2"),
                   std::nullopt};
  PutLibrary("Normal", {pattern, Pattern(1, 4, 4, 0)});
  struct Case {
    std::vector<int32_t> spans;
    int64_t events;  // in part 1
  } cases[] = {{{384}, 1}, {{384, 4095}, 1}, {{4096, 384}, 2}, {{4097}, 3}};
  for (const Case& c : cases) {
    PatternLibrary library = OpenPatternLibraries(fs, console, "");
    PatternCache cache(library);
    for (int32_t span : c.spans) cache.Plays(SectionKind::kNormal, 0, span);
    const PatternParts& parts = cache.Get(SectionKind::kNormal, 0);
    EXPECT_EQ(static_cast<int64_t>(Listing(parts.tracks[0]).size()), c.events);
    EXPECT_EQ(Listing(parts.tracks[2]).size(), 1u);
    EXPECT_EQ(cache.decodedEvents(), c.events + 1);
    // Held, not decoded again, however often it is asked for.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(&cache.Get(SectionKind::kNormal, 0), &parts);
    EXPECT_EQ(cache.decodedEvents(), c.events + 1);
  }
}

}  // namespace
}  // namespace vortan::test
