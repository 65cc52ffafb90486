/*
 * Builds the short message for a command line that lacks a command or a required positional.
 * ShortUsage reads the state of an app that has already been parsed, takes the first command met,
 * and looks for a required positional with no values. Both messages have the usage line first,
 * then what to type, then where the help is.
 */
#include "frontends/cli/short_usage.h"

#include <cctype>

#include "frontends/cli/wrapped_help.h"

namespace vortan {
namespace {

// "a song capture, ..." of the description "Song capture, ...".
std::string WithArticle(std::string description) {
  // The steps below read the first character, so an empty description must leave here.
  if (description.empty()) return description;
  description[0] = static_cast<char>(
      std::tolower(static_cast<unsigned char>(description[0])));
  // The article goes by the letter: "Existing file" would become "an existing file".
  const bool vowel =
      std::string("aeiou").find(description[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + description;
}

// The required positional of command that the command line left empty.
const CLI::Option* MissingPositional(const CLI::App& command) {
  // The first match is enough: the message names one missing argument.
  for (const CLI::Option* option : command.get_options())
    if (option->get_positional() && option->get_required() &&
        option->count() == 0)
      return option;
  return nullptr;
}

// The first line of the help of app: "Usage: vort convert [OPTIONS] FILE...".
std::string UsageLine(const CLI::App& app, const std::string& name) {
  // The formatter's closing line breaks are dropped because the callers add exactly one of their
  // own.
  std::string line = WrappedHelp().make_usage(&app, name);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> ShortUsage(const CLI::App& app) {
  // Called without a filter, this gives the subcommands met in the parse, not all those defined.
  const std::vector<CLI::App*> commands = app.get_subcommands();
  if (commands.empty())
    return UsageLine(app, "vort") + "\n" +
           Wrapped(
               "vort: no command given; type one and its files: vort "
               "convert DEMO.EX",
               kHelpWidth) +
           "\n" +
           Wrapped(
               "vort help lists the commands; vort help COMMAND tells "
               "the options of one.",
               kHelpWidth);
  const CLI::App& command = *commands.front();
  const CLI::Option* missing = MissingPositional(command);
  if (missing == nullptr) return std::nullopt;
  const std::string name = "vort " + command.get_name();
  // For the sheet command this reads "vort sheet: no FILE given; name a song capture, with or
  // without its extension".
  return UsageLine(command, name) + "\n" +
         Wrapped(name + ": no " + missing->get_name() + " given; name " +
                     WithArticle(missing->get_description()),
                 kHelpWidth) +
         "\n" +
         Wrapped("vort help " + command.get_name() +
                     " tells its options; vort help lists the commands.",
                 kHelpWidth);
}

}  // namespace vortan
