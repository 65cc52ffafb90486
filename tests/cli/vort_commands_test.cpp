// vort's manners: help, version and usage errors.

#include "tests/cli/vort_fixture.h"

namespace vortan::test {
namespace {

TEST_F(VortTest, HelpGoesToStandardOutputForTheProgramAndEachCommand) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  // Only the start of each help is compared, so the text after it can change without touching this
  // test.
  for (const Case& c : std::vector<Case>{
           {{"--help"}, "vort converts the memory dump of a pattern"},
           {{"-h"}, "vort converts the memory dump of a pattern"},
           {{"convert", "--help"}, "Convert song captures into"},
           {{"library", "-h"}, "Build a pattern library"},
           {{"info", "--help"}, "Show what captures hold"},
           {{"patterns", "--help"}, "List the patterns of a pattern library"},
       }) {
    ProgramResult result = Vort(c.args);
    EXPECT_EQ(result.exitStatus, 0) << result.Describe();
    EXPECT_EQ(result.out.substr(0, c.firstLine.size()), c.firstLine)
        << result.Describe();
    EXPECT_EQ(result.err, "");
  }
  // Every help fits a terminal of 80 columns.
  for (const std::string command :
       {"", "convert", "library", "info", "patterns", "sheet", "render", "play",
        "clean"}) {
    std::vector<std::string> args = {"--help"};
    // Puts the command before --help. The empty name stands for vort's own help, which takes no
    // command.
    if (!command.empty()) args.insert(args.begin(), command);
    const std::string help = Vort(args).out;
    size_t start = 0;
    while (start < help.size()) {
      const size_t end = help.find('\n', start);
      // On a last line without a newline, end is npos and the length is huge; substr cuts it down
      // to what is left, and the step below then ends the loop.
      const std::string line = help.substr(start, end - start);
      // The size is in bytes, which equals columns as long as the help is plain ASCII.
      EXPECT_LE(line.size(), 80u) << command << ": " << line;
      start = end == std::string::npos ? help.size() : end + 1;
    }
  }
  ProgramResult version = Vort({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // VORT_VERSION has to be a string literal, because it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.out, "vort " VORT_VERSION "\n");
}

TEST_F(VortTest, HelpIsACommandAndATypoGetsTheNearestCommand) {
  // Both spellings must print the same text, so the help command can't drift from the option.
  EXPECT_EQ(Vort({"help"}).out, Vort({"--help"}).out);
  EXPECT_EQ(Vort({"help", "convert"}).out, Vort({"convert", "--help"}).out);
  // A near miss such as two swapped letters gets a guess; a word close to no command gets the
  // plain message.
  const struct {
    std::string word;
    std::string err;
  } cases[] = {
      {"conver",
       "vort: conver is not a command; did you mean convert? (vort "
       "help lists the commands)\n"},
      {"hlep",
       "vort: hlep is not a command; did you mean help? (vort help "
       "lists the commands)\n"},
      {"xyzzy",
       "vort: xyzzy is not a command (vort help lists the "
       "commands)\n"},
  };
  for (const auto& c : cases) {
    // The test makes no DEMO, yet the message is about the word: the command is judged before its
    // files.
    ProgramResult result = Vort({c.word, "DEMO"});
    EXPECT_EQ(result.exitStatus, 2) << result.Describe();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

// Command lines that are usage errors, each with what vort says on stderr.
struct UsageCase {
  std::vector<std::string> args;
  std::string err;
};

// Adds one check shared by the tests that compare whole usage messages.
class VortUsageTest : public VortTest {
 protected:
  // Each case: status 2, its message, nothing on stdout, nothing written.
  void ExpectUsageErrors(const std::vector<UsageCase>& cases) {
    for (const UsageCase& c : cases) {
      ProgramResult result = Vort(c.args);
      EXPECT_EQ(result.exitStatus, 2) << result.Describe();
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.err);
    }
    // Looked at once, after all the cases. It holds only if the folder was empty at the start, so
    // a test that puts files there can't use this helper.
    EXPECT_EQ(FilesIn(""), std::vector<std::string>{});
  }
};

TEST_F(VortUsageTest, AnUnknownOptionGetsTheNearestOptionOfItsCommand) {
  // The hint names the help of the command that was typed, or plain vort help when there was none.
  // An option is found after a file name too, and --lib=libs is reported without its value.
  const std::vector<UsageCase> cases = {
      {{"convert", "--librarys", "libs", "DEMO"},
       "vort convert: --librarys is not an option; did you mean --libraries? "
       "(vort help convert lists the options)\n"},
      {{"convert", "DEMO", "--lib=libs"},
       "vort convert: --lib is not an option; did you mean --libraries? "
       "(vort help convert lists the options)\n"},
      {{"info", "--jsno", "DEMO"},
       "vort info: --jsno is not an option; did you mean --json? (vort help "
       "info lists the options)\n"},
      {{"--verison"},
       "vort: --verison is not an option; did you mean --version? (vort "
       "help lists the options)\n"},
      // --json belongs to other commands; one letter gets no guess.
      {{"convert", "--json", "DEMO"},
       "vort convert: --json is not an option (vort help convert lists the "
       "options)\n"},
      {{"library", "-x", "Normal"},
       "vort library: -x is not an option (vort help library lists the "
       "options)\n"},
  };
  ExpectUsageErrors(cases);
}

// A command line with nothing to work on gets the usage line, what to
// type, and where the help is, in vort's own words.
TEST_F(VortUsageTest, NoCommandOrNoFileGetsAShortUsage) {
  // Each message repeats the usage of its own command and says which kind of file is wanted: a
  // song capture for convert, an all-pattern capture for library. The -q cases show that an option
  // alone doesn't count as something to work on, and that it doesn't silence the error.
  const std::vector<UsageCase> cases = {
      {{},
       "Usage: vort [OPTIONS] SUBCOMMAND\n"
       "vort: no command given; type one and its files: vort convert DEMO.EX\n"
       "vort help lists the commands; vort help COMMAND tells the options of "
       "one.\n"},
      {{"convert", "-q"},
       "Usage: vort convert [OPTIONS] FILE...\n"
       "vort convert: no FILE given; name a song capture, with or without its "
       "extension\n(song, song.EX, song.ex)\n"
       "vort help convert tells its options; vort help lists the commands.\n"},
      {{"patterns"},
       "Usage: vort patterns [OPTIONS] LIBRARY\n"
       "vort patterns: no LIBRARY given; name a pattern library, with or "
       "without its\nextension .$LB\n"
       "vort help patterns tells its options; vort help lists the commands.\n"},
      {{"library", "-q"},
       "Usage: vort library [OPTIONS] FILE...\n"
       "vort library: no FILE given; name an all-pattern capture, with or "
       "without its\nextension\n"
       "vort help library tells its options; vort help lists the commands.\n"},
  };
  ExpectUsageErrors(cases);
}

TEST_F(VortTest, UsageErrorsGoToStandardErrorWithStatusTwo) {
  // Here the command and its options are known but used wrongly: quiet together with verbose, or
  // an option that lacks its value.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {"convert", "-q", "-v", "song"},
           {"convert", "-o"},
           {"info", "-l"},
       }) {
    ProgramResult result = Vort(args);
    EXPECT_EQ(result.exitStatus, 2) << result.Describe();
    EXPECT_EQ(result.out, "") << result.Describe();
    // Unlike the messages above, these are checked only for their closing hint, so the wording
    // before it is free to change.
    EXPECT_NE(result.err.find("Run with --help for more information."),
              std::string::npos)
        << result.Describe();
  }
  // A refused command line must leave the folder as empty as it was.
  EXPECT_EQ(FilesIn(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace vortan::test
