/*
 * Loads the broken-input cases from disk and judges a program's output against them. ReadCorpus
 * turns each sub-folder that holds "expected" into a CorpusCase: ReadCase goes through the lines
 * and ApplyLine stores each by its key. Repeated run, status and cut lines replace the earlier
 * one, while stream and files lines add up. FolderFiles loads the files of a folder, and
 * StreamMatches compares a captured stream, with WildcardMatch for the pattern lines.
 */
#include "tests/corpus/corpus_case.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

namespace fs = std::filesystem;

constexpr char kExpected[] = "expected";
constexpr char kHexSuffix[] = ".hex";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One line of "expected": its key and the rest after one space.
void ApplyLine(CorpusCase& c, const std::string& line) {
  // Just one space is taken off, so further leading spaces belong to the expected text, and a bare
  // "stdout" expects an empty line.
  size_t space = line.find(' ');
  std::string key = line.substr(0, space);
  std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (key == "run") {
    std::vector<std::string> words = Words(rest);
    if (words.empty()) throw std::runtime_error("run without a program");
    c.program = words.front();
    c.args.assign(words.begin() + 1, words.end());
  } else if (key == "status") {
    c.status = std::stoi(rest);
  } else if (key == "stdout" || key == "stderr") {
    StreamExpectation& stream = key == "stdout" ? c.out : c.err;
    if (rest == "*")
      stream.any = true;
    else
      stream.lines.push_back(rest);
  } else if (key == "stdout-cut" || key == "stderr-cut") {
    (key == "stdout-cut" ? c.out : c.err).cut = rest;
  } else if (key == "files") {
    std::vector<std::string> names = Words(rest);
    c.files.insert(c.files.end(), names.begin(), names.end());
    // Kept sorted so that the order of names in "expected" does not matter when the list is
    // compared with the folder's.
    std::sort(c.files.begin(), c.files.end());
  } else if (key == "generate") {
    std::vector<std::string> words = Words(rest);
    if (words.size() < 2) throw std::runtime_error("generate NAME RECIPE");
    c.generated[words[0]] = rest.substr(rest.find(words[1]));
  } else {
    // An unknown key is an error, so a misspelt line cannot silently drop an expectation.
    throw std::runtime_error("unknown line: " + line);
  }
}

CorpusCase ReadCase(const fs::path& folder) {
  CorpusCase c;
  c.name = folder.filename().string();
  c.folder = folder.string();
  std::istringstream in(ReadFile((folder / kExpected).string()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Adds the case's name to errors that lack it, such as the one std::stoi throws for a status
    // that is not a number.
    try {
      ApplyLine(c, line);
    } catch (const std::exception& error) {
      throw std::runtime_error(c.name + "/expected: " + error.what());
    }
  }
  // The status starts at -1, so a negative value here also means that no status line was read.
  if (c.program.empty() || c.status < 0)
    throw std::runtime_error(c.name + "/expected: no run or no status line");
  return c;
}

}  // namespace

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.name; }

std::vector<CorpusCase> ReadCorpus(const std::string& dir) {
  std::vector<CorpusCase> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory() && fs::exists(entry.path() / kExpected))
      cases.push_back(ReadCase(entry.path()));
  }
  // The directory iterator gives no fixed order; sorting keeps the test order the same from run to
  // run.
  std::sort(
      cases.begin(), cases.end(),
      [](const CorpusCase& a, const CorpusCase& b) { return a.name < b.name; });
  return cases;
}

std::map<std::string, std::string> FolderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  // A case may have no "after" folder, which then counts as empty.
  if (!fs::is_directory(dir)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == kExpected) continue;
    std::string bytes = ReadFile(entry.path().string());
    if (EndsWith(name, kHexSuffix)) {
      name.resize(name.size() - std::string(kHexSuffix).size());
      bytes = HexBytes(bytes);
    }
    files[name] = bytes;
  }
  return files;
}

// Whether text matches pattern as a whole, where "*" stands for any run of
// characters.
bool WildcardMatch(const std::string& text, const std::string& pattern) {
  size_t t = 0, p = 0;
  size_t starAt = std::string::npos, resumeAt = 0;
  while (t < text.size()) {
    // The star is tested before plain equality, so a "*" in the text cannot use it up as an
    // ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starAt != std::string::npos) {
      // On a mismatch the latest star takes in one more character and matching resumes behind it.
      // With "aab" and "*ab", the "b" fails against the second "a", the star takes the first "a",
      // and "ab" then fits.
      p = starAt + 1;
      t = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool StreamMatches(const std::string& text, const StreamExpectation& expected) {
  if (expected.any) return true;
  if (!EndsWith(text, expected.cut)) return false;
  std::string whole = text.substr(0, text.size() - expected.cut.size());
  // std::getline would read "a" and "a\n" alike, so an unfinished line beyond the cut text must be
  // caught here. With cut "b", "a\nb" passes but "a\nxb" fails.
  if (!whole.empty() && whole.back() != '\n') return false;
  std::vector<std::string> lines;
  std::istringstream in(whole);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() != expected.lines.size()) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& want = expected.lines[i];
    // Without the "~ " prefix a "*" in the expected line is an ordinary character.
    bool match = want.rfind("~ ", 0) == 0
                     ? WildcardMatch(lines[i], want.substr(2))
                     : lines[i] == want;
    if (!match) return false;
  }
  return true;
}

}  // namespace vortan::test
