#include "frontends/cli/command_words.h"

#include <algorithm>
#include <cstddef>

namespace vortan {
namespace {

// Edits (insert, delete, replace a letter) that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> WithHelpWord(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1] != "help" || args.size() > 3) return args;
  std::vector<std::string> asked{args[0]};
  if (args.size() == 3) asked.push_back(args[2]);
  asked.push_back("--help");
  return asked;
}

std::optional<std::string> UnknownCommand(
    const std::vector<std::string>& args,
    const std::vector<std::string>& commands) {
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-') return {};
  const std::string& word = args[1];
  if (std::find(commands.begin(), commands.end(), word) != commands.end())
    return {};
  std::string message = "vort: " + word + " is not a command";
  const std::string* nearest = nullptr;
  size_t distance = 3;  // further is no typo
  for (const std::string& command : commands) {
    const size_t d =
        command.rfind(word, 0) == 0 ? 1 : EditDistance(word, command);
    if (d < distance) {
      distance = d;
      nearest = &command;
    }
  }
  if (nearest != nullptr) message += "; did you mean " + *nearest + "?";
  return message + " (vort help lists the commands)";
}

}  // namespace vortan
