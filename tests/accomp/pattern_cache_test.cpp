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
  // How the stream from start ends, asked of ends: its end and events.
  std::pair<PartStreamEnd, int64_t> Scan(PartStreamEnds& ends, int64_t start) {
    BinaryFile file = BinaryFile::OpenForReading(fs_, "file");
    PartStream stream = ends.Scan(file, file.Size(), start);
    return {stream.end, stream.events};
  }

  std::pair<PartStreamEnd, int64_t> ScanAfresh(int64_t start) {
    PartStreamEnds fresh;
    return Scan(fresh, start);
  }

  InMemoryFileSystem fs_;
};

constexpr auto kEndByte = PartStreamEnd::kEndByte;
constexpr auto kEndOfFile = PartStreamEnd::kEndOfFile;
constexpr auto kTooLong = PartStreamEnd::kTooLong;

TEST_F(PartStreamEndsTest, FindsTheEndByteThatIsAnEventCodeAndCountsEvents) {
  struct Case {
    const char* stream;
    int64_t start;
    PartStreamEnd end;
    int64_t events;
  } cases[] = {
      {"F2", 0, kEndByte, 0},
      {"C0 F2 64 F2", 0, kEndByte, 1},  // the first F2 is a note number
      {"81 D0 05 3C 64 E1 00 00 3C 64 FB 07 40 FC 05 FE 00 40 A1 10 F1 F2", 0,
       kEndByte, 5},
      {"C0 F2 64 FB F2 F2", 0, kEndOfFile, 0},  // and these a control change
      {"C0 F2 64", 1, kEndByte, 0},             // read from 1: F2 is a code
      {"FE 00", 0, kEndOfFile, 0},
      {"", 0, kEndOfFile, 0},
  };
  for (const Case& c : cases) {
    fs_.Put("file", HexBytes(c.stream));
    EXPECT_EQ(ScanAfresh(c.start), std::make_pair(c.end, c.events))
        << c.stream << " from " << c.start;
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
    EXPECT_EQ(Scan(shared, start), ScanAfresh(start)) << start;
  EXPECT_EQ(ScanAfresh(300'000), std::make_pair(kEndByte, int64_t{300'000}));
  EXPECT_EQ(ScanAfresh(0).first, kTooLong);
  // In the other order too; a stream too long is refused by Find.
  PartStreamEnds reversed;
  BinaryFile file = BinaryFile::OpenForReading(fs_, "file");
  EXPECT_THROW(reversed.Find(file, file.Size(), 0), IoError);
  EXPECT_EQ(reversed.Find(file, file.Size(), 300'000), kEndByte);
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
