// The pattern library builder on an all-pattern capture made of the
// fuzzer's bytes. A library it builds must be well formed, and the sample
// song must convert with it as its Normal library.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_conversion.h"
#include "io/path.h"
#include "io/vortan_error.h"
#include "library_builder/pattern_bank.h"
#include "tests/support/conversion_check.h"
#include "tests/support/sample_song.h"
#include "tools/patbank/patbank_program.h"

namespace {

using vortan::test::InMemoryFileSystem;

const std::string kPatternBase = "work/pats";
// Constant expressions, because the switch on the exit status uses them as case labels.
constexpr int kBuilt =
    vortan::ExitStatusFor(vortan::LibraryBuildResult::kBuilt);
constexpr int kNotAllPatternCapture =
    vortan::ExitStatusFor(vortan::LibraryBuildResult::kNotAllPatternCapture);

// Reads size bytes from position at, lowest byte first, by shifting them in from the last one
// down: the bytes 58 02 give 0x0258, which is 600. The caller keeps the range within bytes.
uint32_t Little(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The index points into the file, at records that begin with a time
// signature the builder can have written.
std::vector<std::string> LibraryProblems(const std::string& library) {
  // The index takes 100 entries of 6 bytes, and the loop below reads all of them. A file of
  // exactly 600 bytes passes here, but then each entry must have length 0.
  if (library.size() < 600)
    return {"library of " + std::to_string(library.size()) + " bytes"};
  std::vector<std::string> problems;
  for (int n = 0; n < 100; ++n) {
    // An entry is a 4-byte offset and a 2-byte length: entry 3 starts at byte 18 and has its
    // length at byte 22.
    uint32_t offset = Little(library, 6 * n, 4);
    uint32_t length = Little(library, 6 * n + 4, 2);
    // A zero length marks an empty entry, whose offset is not looked at.
    if (length == 0) continue;
    std::string entry = "entry " + std::to_string(n);
    if (offset < 600 || offset + length > library.size() ||
        offset + 2 > library.size()) {
      problems.push_back(entry + " points outside the records");
      continue;
    }
    uint8_t numerator = static_cast<uint8_t>(library[offset]);
    uint8_t denominator = static_cast<uint8_t>(library[offset + 1]);
    // Only the ranges are tested: 7/5 passes, while 17/4 and 4/1 are reported.
    if (numerator < 1 || numerator > 16 || denominator < 2 || denominator > 16)
      problems.push_back(entry + " has time signature " +
                         std::to_string(numerator) + "/" +
                         std::to_string(denominator));
  }
  return problems;
}

void ConvertSampleSongWith(const std::string& library) {
  InMemoryFileSystem fs;
  for (const auto& [name, bytes] : vortan::test::SampleLibraries())
    fs.Put(vortan::JoinPath(vortan::fuzz::kLibraryDirectory, name), bytes);
  // Put after the sample libraries, so that the library under test is the one in use under this
  // name.
  fs.Put(vortan::JoinPath(vortan::fuzz::kLibraryDirectory, "Normal.$LB"),
         library);
  fs.Put(vortan::fuzz::kCaptureName, vortan::test::SampleSongCapture());
  vortan::fuzz::ConvertAndCheck(fs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InMemoryFileSystem fs;
  const std::string capture(reinterpret_cast<const char*>(data), size);
  fs.Put(kPatternBase + ".EX", capture);
  vortan::test::RecordingConsole console;
  int status = vortan::RunPatbank(fs, console, kPatternBase);

  std::vector<std::string> problems;
  // A capture that is gone compares unequal too, and so counts as changed.
  if (fs.Contents(kPatternBase + ".EX") != capture)
    problems.push_back("the capture was changed");
  std::optional<std::string> library = fs.Contents(kPatternBase + ".$LB");
  switch (status) {
    case kBuilt:
      if (!library) {
        problems.push_back("no library");
      } else {
        auto wrong = LibraryProblems(*library);
        problems.insert(problems.end(), wrong.begin(), wrong.end());
      }
      // A successful build must leave the progress output empty; its warnings are checked apart,
      // after the switch.
      if (!console.progress.empty())
        problems.push_back("output \"" + console.progress + "\"");
      break;
    case kNotAllPatternCapture:
      if (library)
        problems.push_back("a library without an all-pattern capture");
      if (console.progress != "Not All Pattern File!\n")
        problems.push_back("output \"" + console.progress + "\"");
      break;
    // An accepted outcome, with no demand on the library or the output; the capture and the
    // warnings are checked all the same.
    case vortan::kReadFailure:
      break;
    default:
      problems.push_back("exit status " + std::to_string(status));
  }
  for (const std::string& warning : console.warnings)
    if (warning.empty() || warning.find('\n') != std::string::npos)
      problems.push_back("warning is not one line");
  vortan::fuzz::AbortOnProblems(problems);

  // Must come after AbortOnProblems: a run that gets here with kBuilt has a library, so the
  // dereference holds, and its index has passed LibraryProblems. Inputs above 65536 bytes skip
  // this second conversion.
  if (status == kBuilt && size <= 64 * 1024) ConvertSampleSongWith(*library);
  return 0;
}
