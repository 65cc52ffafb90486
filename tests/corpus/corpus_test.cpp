// Replays the broken-input corpus: every case folder's inputs go into a
// fresh folder, the real program runs there, and its exit status, its
// output lines and the files it leaves must be those the case expects.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/corpus/corpus_case.h"
#include "tests/corpus/corpus_inputs.h"
#include "tests/support/hex_text.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

std::string ProgramPath(const std::string& program) {
  if (program == "vortan") return VORTAN_PROGRAM;
  if (program == "patbank") return PATBANK_PROGRAM;
  return program;  // the run then fails with status 127
}

void ExpectStream(const char* name, const std::string& text,
                  const StreamExpectation& expected) {
  std::string lines;
  for (const std::string& line : expected.lines) lines += line + "\n";
  EXPECT_TRUE(StreamMatches(text, expected)) << name << ":\n"
                                             << text << "\nexpected:\n"
                                             << lines << expected.cut;
}

class Corpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(Corpus, GivesTheExpectedOutcome) {
  const CorpusCase& c = GetParam();
  std::map<std::string, std::string> inputs = FolderFiles(c.folder);
  for (const auto& [name, recipe] : c.generated)
    inputs[name] = GenerateInput(recipe);
  TempDir dir;
  for (const auto& [name, bytes] : inputs) WriteFile(dir / name, bytes);

  ProgramResult run = RunProgram(ProgramPath(c.program), c.args, dir.path());

  EXPECT_EQ(run.exitStatus, c.status) << run.Describe();
  ExpectStream("stdout", run.out, c.out);
  ExpectStream("stderr", run.err, c.err);
  EXPECT_EQ(dir.Files(), c.files);

  // Every file left holds its bytes in "after", else its bytes as an
  // input; a file the run made that "after" does not hold is only listed.
  std::map<std::string, std::string> wanted = inputs;
  for (auto& [name, bytes] : FolderFiles(c.folder + "/after"))
    wanted[name] = bytes;
  for (const std::string& name : dir.Files()) {
    auto entry = wanted.find(name);
    if (entry == wanted.end()) continue;
    std::string left = ReadFile(dir / name);
    if (left != entry->second)
      ADD_FAILURE() << name << " holds\n"
                    << HexDump(left) << "instead of\n"
                    << HexDump(entry->second);
  }
}

std::string CaseName(const testing::TestParamInfo<CorpusCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Corpus,
                         testing::ValuesIn(ReadCorpus(CORPUS_DIR)), CaseName);

}  // namespace
}  // namespace vortan::test
