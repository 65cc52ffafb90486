// The real patbank program on captures built here: library files compared
// byte for byte with records and indexes worked out by hand, messages and
// exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>

#include "library_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_capture.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

// The program runs with the temporary directory as its working directory, so the base name SONG
// needs no path, and the capture and library are looked for there.
ProgramResult RunPatbank(const TempDir& dir,
                         const std::vector<std::string>& args = {"SONG"}) {
  return RunProgram(PATBANK_PROGRAM, args, dir.path());
}

// The dump goes in as it is: a caller appends the F8 that ends the pattern list, and a dump
// without it goes on until the blocks run out.
std::string Capture(const std::string& dump, BlockFraming framing = {}) {
  PatternCapture capture;
  capture.dump = dump;
  capture.framing = framing;
  return capture.Bytes();
}

// A pattern with one part (a single note) and its library record.
const std::string kSmallHead =
    HexBytes(R"(00 "Small   "  00 28 FE 00 FE 00 FE 00  30 00 00 00)");
const std::string kSmallEvents = HexBytes("C1 3C 40 F2");
std::string SmallPattern(uint8_t number, uint8_t packed = 0x1C) {
  return DumpedPattern(number, packed, kSmallHead, kSmallEvents);
}
// The record is the dumped pattern with its packed time signature unfolded into two leading bytes;
// the pattern number is not in it, only in the index. The argument is built from a C string
// literal, so a zero byte in it would cut it short.
std::string SmallRecord(const std::string& timeSignature = "\x04\x04") {
  return timeSignature + kSmallHead + kSmallEvents;
}
// 2 bytes of time signature, 21 of head and 4 of events. The expected offsets below are sums of
// this, so it must change together with kSmallHead or kSmallEvents.
constexpr uint32_t kSmall = 27;  // record length

// Records lie in the order of the dump, while the index goes by pattern number. Pattern 7 comes
// first, at 600 where the index ends, and takes 2 + 21 + 8 = 31 bytes; pattern 2 therefore starts
// at 631 and takes 2 + 21 + 5 = 28.
TEST(Patbank, CopiesEachPatternAndWritesTheIndexLast) {
  // A 241 in the dump head is not the end of the pattern.
  std::string droppedWith241 = std::string(1, '\xF1') + std::string(16, '\0');
  std::string dump =
      DumpedPattern(7, 0x1C, HexBytes(R"(01 "Pattern7"  00 28 00 2C FE 00 FE 00
                                19 21 00 F1)"),
                    HexBytes("C5 3C 64 F2  C5 24 64 F2"), droppedWith241) +
      DumpedPattern(2, 0x2A, HexBytes(R"(00 "Pat2    "  00 28 FE 00 FE 00 FE 00
                                30 00 00 00)"),
                    HexBytes("81 C3 30 50 F2")) +
      "\xF8";
  // After the end of the list nothing counts, in this block or the next.
  for (int i = 0; i < 5; ++i) dump += SmallPattern(5);
  // Guards the test itself: with 256 bytes or fewer, the patterns after the F8 would not reach a
  // second block.
  ASSERT_GT(dump.size(), 256u);
  TempDir dir;
  WriteFile(dir / "SONG.EX", Capture(dump));

  // The second argument must change nothing, neither the library's name nor the output.
  ProgramResult run = RunPatbank(dir, {"SONG", "ignored"});

  ASSERT_EQ(run.exitStatus, 0) << run.Describe();
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  std::string expected = LibraryFile(
      {{2, 631, 28}, {7, 600, 31}},
      HexBytes(R"(04 04 01 "Pattern7"  00 28 00 2C FE 00 FE 00  19 21 00 F1
                  C5 3C 64 F2  C5 24 64 F2
                  06 08 00 "Pat2    "  00 28 FE 00 FE 00 FE 00  30 00 00 00
                  81 C3 30 50 F2)"));
  EXPECT_EQ(HexDump(ReadFile(dir / "SONG.$LB")), HexDump(expected));
}

// One dump and the complete library it must give. A dump that makes the program warn still counts
// as a successful run.
struct DumpCase {
  const char* name;
  std::string dump;
  std::string expectedLibrary;
  std::string warningWith;  // "" = no warning
  BlockFraming framing = {};
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure, not the raw bytes of the struct.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

// The zeros that fill the last 256-byte block after the dump. The result is never empty: a dump
// whose size is a multiple of 256 gives 256 zeros.
std::string Padding(const std::string& dump) {
  return std::string(256 - dump.size() % 256, '\0');
}

std::vector<DumpCase> DumpCases() {
  std::vector<DumpCase> cases;
  {
    // All three records stay in the file, at 600, 627 and 654; only the index entry of number 5
    // moves on, from 600 to 654.
    std::string dump =
        SmallPattern(5) + SmallPattern(6) + SmallPattern(5) + "\xF8";
    cases.push_back(
        {"LaterPatternOfTheSameNumberReplacesTheEarlier", dump,
         LibraryFile({{5, 600 + 2 * kSmall, kSmall}, {6, 600 + kSmall, kSmall}},
                     SmallRecord() + SmallRecord() + SmallRecord()),
         ""});
  }
  {
    // The blocks end inside pattern 5 (its second copy): the bytes are kept,
    // the pattern gets no length, not the length of the earlier pattern 5.
    std::string unfinished = SmallPattern(5);
    // The byte taken off is the one that closes the pattern in the dump, not the F2 of its events,
    // which is why the expected library still holds a full third record. With nothing to close the
    // pattern, the zeros of the block are copied after it as well.
    unfinished.pop_back();
    std::string dump = SmallPattern(5) + SmallPattern(6) + unfinished;
    cases.push_back(
        {"UnfinishedPatternGetsNoLength", dump,
         LibraryFile(
             {{5, 600 + 2 * kSmall, 0}, {6, 600 + kSmall, kSmall}},
             SmallRecord() + SmallRecord() + SmallRecord() + Padding(dump)),
         ""});
  }
  // Nothing of pattern 120 is copied, so the record of 99 follows directly at 627.
  cases.push_back(
      {"PatternNumberAbove99IsSkippedWithAWarning",
       SmallPattern(1) + SmallPattern(120) + SmallPattern(99) + "\xF8",
       LibraryFile({{1, 600, kSmall}, {99, 600 + kSmall, kSmall}},
                   SmallRecord() + SmallRecord()),
       "120"});
  // 100 is the first number without an index entry. Its start must still close pattern 99, which
  // keeps its length of 27, and pattern 0 lands at 627 although it comes first in the index.
  cases.push_back(
      {"PatternNumber100IsSkippedAndEndsThePatternBefore",
       SmallPattern(99) + SmallPattern(100) + SmallPattern(0) + "\xF8",
       LibraryFile({{0, 600 + kSmall, kSmall}, {99, 600, kSmall}},
                   SmallRecord() + SmallRecord()),
       "100"});
  // In these codes the upper five bits plus one give the first byte: 0x18 has 3 there and gives
  // 04, 0x7D has 15 and gives 10 hex. 0x18 yields the same 04 04 as the 0x1C used elsewhere, so
  // different codes can share a signature.
  cases.push_back(
      {"TimeSignatureCodes",
       SmallPattern(1, 0x18) + SmallPattern(2, 0x7D) + "\xF8",
       LibraryFile({{1, 600, kSmall}, {2, 600 + kSmall, kSmall}},
                   SmallRecord("\x04\x04") + SmallRecord("\x10\x03")),
       ""});
  // The valid pattern in this dump must be ignored without a warning, and the run still succeeds
  // with a library that is an index and no records.
  BlockFraming noBlock;
  noBlock.tag = 0;
  cases.push_back({"FirstBlockTagNotFourGivesAnEmptyIndex",
                   SmallPattern(1) + "\xF8", LibraryFile({}, ""), "", noBlock});
  return cases;
}

class PatbankDump : public testing::TestWithParam<DumpCase> {};

TEST_P(PatbankDump, GivesTheExpectedLibrary) {
  const DumpCase& c = GetParam();
  TempDir dir;
  WriteFile(dir / "SONG.EX", Capture(c.dump, c.framing));

  ProgramResult run = RunPatbank(dir);

  ASSERT_EQ(run.exitStatus, 0) << run.Describe();
  EXPECT_EQ(run.out, "");
  if (c.warningWith.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    // The count of line ends pins the report to a single line, so a second warning fails the test
    // too.
    EXPECT_NE(run.err.find(c.warningWith), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(HexDump(ReadFile(dir / "SONG.$LB")), HexDump(c.expectedLibrary));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Dumps, PatbankDump, testing::ValuesIn(DumpCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Patbank, KeepsEventDataOfAnyLength) {
  // 40000 bytes pass what a 16-bit dump state can count; 70000 bytes make a
  // record longer than its 16-bit length field, which then holds 65535.
  std::string events40000 = std::string(39999, '\x81') + "\xF2";
  std::string events70000 = std::string(69999, '\x81') + "\xF2";
  std::string dump = DumpedPattern(1, 0x1C, kSmallHead, events40000) +
                     DumpedPattern(2, 0x1C, kSmallHead, events70000) +
                     SmallPattern(3) + "\xF8";
  TempDir dir;
  WriteFile(dir / "SONG.EX", Capture(dump));

  ProgramResult run = RunPatbank(dir);

  ASSERT_EQ(run.exitStatus, 0) << run.Describe();
  EXPECT_NE(run.err.find("pattern 2"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // Both long records have 23 bytes before their events: 23 + 40000 = 40023 and 23 + 70000 =
  // 70023. Only the length field stops at 65535. The record itself is complete, so pattern 3
  // starts at 600 + 40023 + 70023 = 110646, an offset that does not fit 16 bits either.
  std::string expected = LibraryFile({{1, 600, 40023},
                                      {2, 600 + 40023, 65535},
                                      {3, 600 + 40023 + 70023, kSmall}},
                                     SmallRecord().substr(0, 23) + events40000 +
                                         SmallRecord().substr(0, 23) +
                                         events70000 + SmallRecord());
  // Compared as a condition, so that a mismatch does not print two strings of more than 110000
  // bytes.
  EXPECT_TRUE(ReadFile(dir / "SONG.$LB") == expected);
}

// A run judged by its exit status, its exact standard output and whether a library appears;
// standard error must stay empty in every case.
struct RunCase {
  const char* name;
  std::string captureName;  // "" = no capture
  std::string capture;
  std::vector<std::string> args;
  int exitStatus;
  std::string out;
  bool libraryMade;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// A well-formed capture whose kind alone differs, so the refusal can come from nothing else.
std::string SongKindCapture() {
  PatternCapture capture;
  capture.kind = 'Q';
  capture.dump = SmallPattern(1) + "\xF8";
  return capture.Bytes();
}

// Exit status 2 stands for a capture that is not found, which includes a run without a parameter
// even though SONG.EX is there; 1 stands for a file that is no pattern capture.
std::vector<RunCase> RunCases() {
  std::string valid = Capture(SmallPattern(1) + "\xF8");
  return {
      {"MissingCapture",
       "",
       "",
       {"SONG"},
       2,
       "SYSCAP File Not Found!\n",
       false},
      {"NoParameter",
       "SONG.EX",
       valid,
       {},
       2,
       "SYSCAP File Not Found!\n",
       false},
      {"SongCapture",
       "SONG.EX",
       SongKindCapture(),
       {"SONG"},
       1,
       "Not All Pattern File!\n",
       false},
      {"ShorterThanItsHeader",
       "SONG.EX",
       std::string(15, 'P'),
       {"SONG"},
       1,
       "Not All Pattern File!\n",
       false},
      {"LowerCaseExtension", "SONG.ex", valid, {"SONG"}, 0, "", true},
      {"MixedCaseExtension", "SONG.eX", valid, {"SONG"}, 0, "", true},
  };
}

class PatbankRun : public testing::TestWithParam<RunCase> {};

TEST_P(PatbankRun, ReportsAndExits) {
  const RunCase& c = GetParam();
  TempDir dir;
  if (!c.captureName.empty()) WriteFile(dir / c.captureName, c.capture);

  ProgramResult run = RunPatbank(dir, c.args);

  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.Describe();
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileExists(dir / "SONG.$LB"), c.libraryMade);
  // The captures that convert hold just pattern 1, so one expected library serves them all.
  if (c.libraryMade) {
    EXPECT_EQ(ReadFile(dir / "SONG.$LB"),
              LibraryFile({{1, 600, kSmall}}, SmallRecord()));
  }
}

INSTANTIATE_TEST_SUITE_P(Captures, PatbankRun, testing::ValuesIn(RunCases()),
                         [](const auto& info) { return info.param.name; });

// A run that fails leaves the folder as it was: an earlier library is
// unchanged, and nothing of the new one is left.
TEST(Patbank, ReadFailureLeavesAnEarlierLibraryAsItWas) {
  std::string dump = SmallPattern(1) + SmallPattern(2) + "\xF8";
  std::string complete = Capture(dump);
  // The list's F8 lies inside the block, yet the missing byte after the block must still count as
  // a read failure.
  BlockFraming noClosingByte;
  noClosingByte.writeClosing = false;
  // Cut inside the only block, or complete but without the byte after it.
  for (const std::string& capture : {complete.substr(0, complete.size() - 100),
                                     Capture(dump, noClosingByte)}) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(earlier ? "with an earlier library" : "without");
      TempDir dir;
      WriteFile(dir / "SONG.EX", capture);
      if (earlier) WriteFile(dir / "SONG.$LB", "an earlier library");

      ProgramResult run = RunPatbank(dir);

      EXPECT_EQ(run.exitStatus, 100) << run.Describe();
      EXPECT_EQ(run.out, "");
      // Searching backwards from position 0 can match only at the start, so this tests a prefix.
      EXPECT_EQ(run.err.rfind("Error 100: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find("SONG.EX"), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      // The exact file list also catches a temporary file left behind.
      if (earlier) {
        EXPECT_EQ(dir.Files(),
                  (std::vector<std::string>{"SONG.$LB", "SONG.EX"}));
        EXPECT_EQ(ReadFile(dir / "SONG.$LB"), "an earlier library");
      } else {
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"SONG.EX"});
      }
    }
  }
}

// The run is stopped in mid-run: its warnings (one per pattern it skips)
// fill standard error, which is not read until then.
TEST(Patbank, InterruptedRunLeavesAnEarlierLibraryAsItWas) {
  // Pattern 1 is valid and comes first, and the capture is complete, so a run that was not stopped
  // would replace the earlier library. The 200 skipped patterns must produce more text than the
  // unread stream can hold; otherwise the program would finish before the signal is sent.
  std::string dump = SmallPattern(1);
  for (int i = 0; i < 200; ++i) dump += SmallPattern(150);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    TempDir dir;
    WriteFile(dir / "SONG.EX", Capture(dump + "\xF8"));
    WriteFile(dir / "SONG.$LB", "an earlier library");
    RunOptions options;
    options.workingDirectory = dir.path();
    options.timeoutSeconds = 30;
    options.signalWhenOutputFull = signalNumber;
    options.holdStandardError = true;

    ProgramResult run = RunProgram(PATBANK_PROGRAM, {"SONG"}, options);

    // The program must end by the signal itself, not turn it into an ordinary exit status.
    EXPECT_EQ(run.signal, signalNumber) << run.Describe();
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"SONG.$LB", "SONG.EX"}));
    EXPECT_EQ(ReadFile(dir / "SONG.$LB"), "an earlier library");
  }
}

TEST(Patbank, LibraryThatCannotBeCreatedIsErrorFive) {
  TempDir dir;
  WriteFile(dir / "SONG.EX", Capture(SmallPattern(1) + "\xF8"));
  // A directory with the library's name blocks the result. It must still be there afterwards, with
  // no temporary file beside it.
  std::filesystem::create_directory(dir / "SONG.$LB");

  ProgramResult run = RunPatbank(dir);

  EXPECT_EQ(run.exitStatus, 5) << run.Describe();
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Error 5: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("SONG.$LB"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"SONG.$LB", "SONG.EX"}));
}

TEST(Patbank, BaseNameLongerThan255CharactersIsNotCut) {
  TempDir dir;
  // Each folder name has 200 characters, within the usual limit of 255 for one name; only the
  // whole base name, 200 + 1 + 200 + 5 = 406 characters, goes beyond it.
  std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b');
  std::filesystem::create_directories(dir / folder);
  std::string base = folder + "/SONG";
  WriteFile(dir / (base + ".EX"), Capture(SmallPattern(1) + "\xF8"));

  ProgramResult run = RunPatbank(dir, {base});

  EXPECT_EQ(run.exitStatus, 0) << run.Describe();
  EXPECT_EQ(ReadFile(dir / (base + ".$LB")),
            LibraryFile({{1, 600, kSmall}}, SmallRecord()));
}

}  // namespace
}  // namespace vortan::test
