/*
 * Wraps help texts to a fixed width and plugs that into CLI11's formatter. Wrapped splits a text
 * at its line breaks and hands each line to WrappedLine; the overrides pass their texts through
 * it.
 */
#include "frontends/cli/wrapped_help.h"

#include <sstream>

namespace vortan {
namespace {

// One line broken between words to at most width columns.
std::string WrappedLine(std::string_view line, size_t width) {
  if (line.empty() || line.front() == ' ') return std::string(line);
  std::string wrapped;
  size_t column = 0;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(start, end - start);
    // Several spaces in a row give empty words; skipping them leaves one space between words.
    if (!word.empty()) {
      // The 1 is the space before the word: at width 10, "vort sheet" is 4 + 1 + 5 and still fits.
      // At column 0 there is no break, so an overlong word gets no empty line before it.
      if (column > 0 && column + 1 + word.size() > width) {
        wrapped += '\n';
        column = 0;
      } else if (column > 0) {
        wrapped += ' ';
        ++column;
      }
      wrapped += word;
      column += word.size();
    }
    start = end + 1;
  }
  return wrapped;
}

}  // namespace

std::string Wrapped(std::string_view text, size_t width) {
  std::string wrapped;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    // On the last line end is npos, and substr cuts the huge length to what is left.
    wrapped += WrappedLine(text.substr(start, end - start), width);
    if (end == std::string_view::npos) return wrapped;
    wrapped += '\n';
    start = end + 1;
  }
}

std::string WrappedHelp::make_description(const CLI::App* app) const {
  std::string description = Formatter::make_description(app);
  if (description.empty()) return description;
  return Wrapped(description.substr(0, description.size() - 1), kHelpWidth) +
         "\n\n";
}

std::string WrappedHelp::make_footer(const CLI::App* app) const {
  std::string footer = app->get_footer();
  return footer.empty() ? footer : Wrapped(footer, kHelpWidth) + "\n";
}

std::string WrappedHelp::make_subcommand(const CLI::App* sub) const {
  std::stringstream out;
  // The text starts after the name column, so only the rest is available: 50 columns when that
  // column takes 30.
  CLI::detail::format_help(
      out, sub->get_display_name(true),
      Wrapped(sub->get_description(), kHelpWidth - get_column_width()),
      get_column_width());
  return out.str();
}

std::string WrappedHelp::make_option_desc(const CLI::Option* option) const {
  return Wrapped(option->get_description(), kHelpWidth - get_column_width());
}

}  // namespace vortan
