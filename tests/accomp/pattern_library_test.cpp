/*
 * Checks how the pattern libraries, one file for each section, are found, indexed and read. Each
 * test puts library files into a file system in memory, opens them all with OpenPatternLibraries
 * and then asks the library for entries, headers and names. A missing file or pattern must come
 * back as an ordinary result, with a progress line for the file. A damaged file must raise an
 * error, either on opening or only when the record is read.
 */
#include "accomp/pattern_library.h"

#include <gtest/gtest.h>

#include "io/vortan_error.h"
#include "tests/accomp/accomp_fixture.h"
#include "tests/support/error_number.h"

namespace vortan::test {
namespace {

class PatternLibraryTest : public ::testing::Test, public AccompFixture {};

TEST_F(PatternLibraryTest, MissingFilesAreReportedInSectionOrder) {
  // A library without patterns still counts as present, so Vari is left out of the list of missing
  // files below.
  PutLibrary("Vari", {});
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  EXPECT_EQ(console.progress,
            "Pattern[Intro] Not Exist!\n"
            "Pattern[Normal] Not Exist!\n"
            "Pattern[Fill1] Not Exist!\n"
            "Pattern[Fill2] Not Exist!\n"
            "Pattern[Ending] Not Exist!\n"
            "Pattern[User] Not Exist!\n");
  EXPECT_FALSE(library.HasPattern(SectionKind::kNormal, 0));
  // A section without a file can still be asked for its entries; the offset of -1 marks them as
  // having no record.
  EXPECT_EQ(library.Entry(SectionKind::kNormal, 0).recordOffset, -1);
  ClosePatternLibraries(library);
}

// A file system that fails the test when a file that is not there is opened
// with Open, which reports its absence by an exception.
class AbsenceIsNoException : public InMemoryFileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path,
                                   OpenMode mode) override {
    // Only reading is checked. ADD_FAILURE records the failure and goes on, so the base class
    // still handles the call in its usual way.
    if (mode == OpenMode::kRead && !Exists(path))
      ADD_FAILURE() << path << " was opened with Open";
    return InMemoryFileSystem::Open(path, mode);
  }
  std::unique_ptr<FileHandle> OpenIfPresent(const std::string& path) override {
    // The base class is named outright, so this call does not pass through the override above. An
    // absent file gives a null handle, which is how the caller learns of it.
    return Exists(path) ? InMemoryFileSystem::Open(path, OpenMode::kRead)
                        : nullptr;
  }
};

// A missing library is an expected outcome: the run learns of it without an
// exception, also where another case of the name is looked for.
TEST(PatternLibrary, MissingFilesAreAResultNotAnException) {
  AbsenceIsNoException fs;
  // Name and extension both differ in case from the Normal.$LB used elsewhere, so this library is
  // only found by looking for another spelling. The other sections have no file under any
  // spelling.
  fs.Put("libs/NORMAL.$lb", PatternLibraryFile({}));
  RecordingConsole console;
  PatternLibrary library = OpenPatternLibraries(fs, console, "libs");
  EXPECT_TRUE(library.IsOpen(SectionKind::kNormal));
  EXPECT_FALSE(library.IsOpen(SectionKind::kVari));
  EXPECT_NE(console.progress.find("Pattern[Vari] Not Exist!"),
            std::string::npos);
  ClosePatternLibraries(library);
}

TEST_F(PatternLibraryTest, FindsFilesWhateverTheCaseInTheLibraryDirectory) {
  LibraryPattern pattern;
  pattern.number = 7;
  pattern.numerator = 3;
  pattern.lastBarIndex = 2;
  fs.Put("libs/NORMAL.$lb", PatternLibraryFile({pattern}));
  fs.Put("libs/intro.$LB", PatternLibraryFile({}));
  run.libraryDirectory = "libs";
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  // The progress text names missing libraries, so finding no line for a section shows that its
  // file was found.
  EXPECT_EQ(console.progress.find("Pattern[Normal]"), std::string::npos);
  EXPECT_EQ(console.progress.find("Pattern[Intro]"), std::string::npos);
  ASSERT_TRUE(library.HasPattern(SectionKind::kNormal, 7));
  std::optional<PatternHeader> header =
      library.ReadHeader(SectionKind::kNormal, 7);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->numerator, 3);
  EXPECT_EQ(header->denominator, 4);
  EXPECT_EQ(header->lastBarIndex, 2);
  EXPECT_EQ(library.ReadName(SectionKind::kNormal, 7), "PATTERN ");
}

TEST_F(PatternLibraryTest, LookupsOutsideTheIndexOrOfLengthZeroFindNothing) {
  std::string file = PatternLibraryFile({LibraryPattern{}});
  // The index takes the first 600 bytes, six for each of 100 patterns, so offset 600 is where the
  // first record begins. Only the length of 0 makes entry 1 count as absent.
  SetIndexEntry(file, 1, 600, 0);  // offset of a real record, length 0
  fs.Put("Normal.$LB", file);
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  EXPECT_TRUE(library.HasPattern(SectionKind::kNormal, 0));
  EXPECT_FALSE(library.HasPattern(SectionKind::kNormal, 1));
  EXPECT_FALSE(library.HasPattern(SectionKind::kNormal, 100));
  EXPECT_FALSE(library.HasPattern(static_cast<SectionKind>(7), 0));
  EXPECT_FALSE(library.HasPattern(SectionKind::kNone, 255));
  EXPECT_FALSE(library.ReadHeader(SectionKind::kNormal, 1));
  EXPECT_FALSE(library.ReadHeader(static_cast<SectionKind>(7), 0));
}

TEST_F(PatternLibraryTest, PatternNumber100IsInNoIndex) {
  // Entry 99 of Normal is the last one; what follows it in memory belongs
  // to another section and must not be found as Normal 100.
  PutLibrary("Normal", {Pattern(99, 3, 4, 2)});
  // Vari 0 is there so that a lookup of Normal 100 that ran on into the next section would meet a
  // real pattern and fail the test, instead of passing by luck on an empty entry.
  PutLibrary("Vari", {Pattern(0, 6, 8, 1)});
  PutLibrary("User", {Pattern(99, 5, 4, 0)});
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  EXPECT_TRUE(library.HasPattern(SectionKind::kNormal, 99));
  EXPECT_EQ(library.ReadHeader(SectionKind::kNormal, 99)->numerator, 3);
  EXPECT_TRUE(library.HasPattern(SectionKind::kVari, 0));
  EXPECT_TRUE(library.HasPattern(SectionKind::kUser, 99));
  for (SectionKind section :
       {SectionKind::kIntro, SectionKind::kNormal, SectionKind::kUser}) {
    SCOPED_TRACE(std::string(SectionName(section)));
    EXPECT_FALSE(library.HasPattern(section, 100));
    // None of these lookups raises an error for a number outside the index: the entry has length
    // 0, the header is empty and the name is an empty string.
    EXPECT_EQ(library.Entry(section, 100).recordLength, 0);
    EXPECT_FALSE(library.ReadHeader(section, 100));
    EXPECT_EQ(library.ReadName(section, 100), "");
  }
}

TEST_F(PatternLibraryTest,
       HeaderWithZeroNumeratorOrDenominatorReadsAsFourFour) {
  // One zero replaces the whole time signature: 0/8 reads as 4/4 and not as 4/8, and 6/0 as 4/4
  // and not as 6/4. The last bar index is kept as stored.
  LibraryPattern zeroNumerator;
  zeroNumerator.numerator = 0;
  zeroNumerator.denominator = 8;
  zeroNumerator.lastBarIndex = 3;
  LibraryPattern zeroDenominator;
  zeroDenominator.number = 1;
  zeroDenominator.numerator = 6;
  zeroDenominator.denominator = 0;
  zeroDenominator.lastBarIndex = 1;
  PutLibrary("Normal", {zeroNumerator, zeroDenominator});
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  for (uint8_t pattern : {0, 1}) {
    std::optional<PatternHeader> header =
        library.ReadHeader(SectionKind::kNormal, pattern);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->numerator, 4);
    EXPECT_EQ(header->denominator, 4);
  }
  EXPECT_EQ(library.ReadHeader(SectionKind::kNormal, 0)->lastBarIndex, 3);
  EXPECT_EQ(library.ReadHeader(SectionKind::kNormal, 1)->lastBarIndex, 1);
}

TEST_F(PatternLibraryTest, BrokenFilesAreReadFailures) {
  std::string good = PatternLibraryFile({LibraryPattern{}});
  struct Case {
    const char* what;
    std::string file;
    bool failsOnOpen;
  };
  std::string pastEnd = good;
  // The first offset behind the last byte, so not even one byte of the record can be read.
  SetIndexEntry(pastEnd, 0, static_cast<uint32_t>(good.size()), 30);
  std::string beforeStart = good;
  // Taken as a signed 32-bit number this offset is -16, which lies before the start of the file.
  SetIndexEntry(beforeStart, 0, 0xFFFFFFF0u, 30);
  std::string nameCut = good;
  // Five bytes are left from this offset on, fewer than the eight characters of a pattern name.
  SetIndexEntry(nameCut, 0, static_cast<uint32_t>(good.size() - 5), 30);
  const Case cases[] = {
      {"index cut short", good.substr(0, 599), true},
      {"empty file", "", true},
      {"record past the end", pastEnd, false},
      {"record before the start", beforeStart, false},
      {"name runs past the end", nameCut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.Put("Normal.$LB", c.file);
    if (c.failsOnOpen) {
      EXPECT_EQ(ErrorNumberOf([&] {
                  OpenPatternLibraries(run.fs, run.console,
                                       run.libraryDirectory);
                }),
                100);
      continue;
    }
    PatternLibrary library =
        OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
    // Opening succeeds here because the damage lies in where a record points. Both reads stand in
    // one call since either may be the one that fails, and the error number is the same as for a
    // broken index.
    EXPECT_EQ(ErrorNumberOf([&] {
                library.ReadHeader(SectionKind::kNormal, 0);
                library.ReadName(SectionKind::kNormal, 0);
              }),
              100);
  }
}

}  // namespace
}  // namespace vortan::test
