#pragma once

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

}  // namespace vortan
