#include "frontends/cli/command_words.h"

#include <algorithm>
#include <cctype>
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

// The word of candidates nearest to word, when one is near enough to be
// a typo of it: a few edits away, or one that word begins.
const std::string* Nearest(const std::string& word,
                           const std::vector<std::string>& candidates) {
  const std::string* nearest = nullptr;
  size_t distance = 3;  // further is no typo
  for (const std::string& candidate : candidates) {
    const size_t d =
        candidate.rfind(word, 0) == 0 ? 1 : EditDistance(word, candidate);
    if (d < distance) {
      distance = d;
      nearest = &candidate;
    }
  }
  return nearest;
}

// The option an option word names: "--name" of "--name=value", "-x" of
// "-xVALUE" and of "-xy" (flags given together).
std::string OptionNamed(const std::string& word) {
  if (word.starts_with("--")) return word.substr(0, word.find('='));
  return word.substr(0, 2);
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
  if (const std::string* nearest = Nearest(word, commands))
    message += "; did you mean " + *nearest + "?";
  return message + " (vort help lists the commands)";
}

std::optional<std::string> UnknownOption(
    const std::vector<std::string>& args, size_t first,
    const std::string& command, const std::vector<std::string>& options) {
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") break;
    // Not an option: a word without a leading dash, and a negative number.
    if (word.size() < 2 || word[0] != '-' ||
        std::isdigit(static_cast<unsigned char>(word[1])))
      continue;
    const std::string option = OptionNamed(word);
    if (std::find(options.begin(), options.end(), option) != options.end())
      continue;
    const std::string named = command.empty() ? "vort" : "vort " + command;
    std::string message = named;
    message += ": " + option + " is not an option";
    // One letter is a few edits from every other: no guess for "-x".
    const std::string* nearest =
        option.starts_with("--") ? Nearest(option, options) : nullptr;
    if (nearest != nullptr) message += "; did you mean " + *nearest + "?";
    message += command.empty() ? " (vort help" : " (vort help " + command;
    return message + " lists the options)";
  }
  return std::nullopt;
}

}  // namespace vortan
