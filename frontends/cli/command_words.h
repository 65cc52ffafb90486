#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vortan {

// vort's first word as people type it.

// "vort help" and "vort help COMMAND" ask for the help of vort or of that
// command: the arguments as vort --help (vort COMMAND --help) has them.
// Other arguments stay as they are.
std::vector<std::string> WithHelpWord(const std::vector<std::string>& args);

// When the first word after the program's name is neither an option nor
// one of commands: the usage error to say, with the nearest command when
// one is near ("did you mean ..."); nullopt otherwise.
std::optional<std::string> UnknownCommand(
    const std::vector<std::string>& args,
    const std::vector<std::string>& commands);

// When a word of args from index first on looks like an option ("-x",
// "--name", "--name=value") but is none of options (each spelled with its
// dashes): the usage error to say for the first such word, naming the
// command ("" for vort itself) and the nearest option when one is near;
// nullopt when every option word is known. Negative numbers and the words
// after "--" are no options.
std::optional<std::string> UnknownOption(
    const std::vector<std::string>& args, size_t first,
    const std::string& command, const std::vector<std::string>& options);

}  // namespace vortan
