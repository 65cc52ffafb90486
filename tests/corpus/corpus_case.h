#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vortan::test {

// One case of the broken-input corpus: a folder named after the fault it
// holds, with the input files of a run and the file "expected" that says
// what the run must give. Lines of "expected" ("#" starts a comment):
//
//   run PROGRAM ARGS...   vortan or patbank, run in a folder holding the
//                         inputs
//   status N              the exit status
//   stdout LINE           one line of standard output; all of them, in
//   stderr LINE           order, make up the stream (none: it stays empty)
//   stdout ~ PATTERN      a line that matches PATTERN as a whole, where "*"
//                         stands for any run of characters
//   stdout-cut TEXT       the stream's last line, left without a line end
//                         (also stderr-cut)
//   stdout *              anything at all on that stream
//   files NAME...         exactly the files in the folder after the run
//   generate NAME RECIPE  an input too large to commit, built by the test
//
// Inputs: every file of the case folder but "expected" and the folder
// "after"; a name ending in ".hex" holds the bytes of the file without that
// ending as readable hexadecimal text (see HexBytes). Every input still
// there after the run must be unchanged, unless "after" holds the bytes it
// must have now. "after" also holds the results the run must leave, byte
// for byte ("NAME.hex" again for binary ones).
// What one output stream must hold.
struct StreamExpectation {
  std::vector<std::string> lines;  // text, or "~ PATTERN"
  std::string cut;                 // the last line, without a line end
  bool any = false;
};

struct CorpusCase {
  std::string name;    // the folder's name
  std::string folder;  // its path
  std::string program;
  std::vector<std::string> args;
  int status = -1;
  StreamExpectation out;                         // standard output
  StreamExpectation err;                         // standard error
  std::vector<std::string> files;                // sorted
  std::map<std::string, std::string> generated;  // file name -> recipe
};

// The case's name, for test listings.
void PrintTo(const CorpusCase& c, std::ostream* os);

// The cases under dir, sorted by name. A folder whose "expected" cannot be
// read or parsed throws std::runtime_error.
std::vector<CorpusCase> ReadCorpus(const std::string& dir);

// The files of a folder as name -> bytes (".hex" files decoded), leaving
// out "expected" and sub-folders.
std::map<std::string, std::string> FolderFiles(const std::string& dir);

// Whether text holds what is expected: the expected lines, each equal to
// its text or (for "~ PATTERN") matching it, then the cut line.
bool StreamMatches(const std::string& text, const StreamExpectation& expected);

}  // namespace vortan::test
