#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace vortan {

// The width vort's help fits in: a terminal's 80 columns.
constexpr size_t kHelpWidth = 80;

// text with each of its lines broken between words to at most width
// columns; lines that begin with a space (examples, tables) stay as they
// are, and so does a word longer than width. No line end follows the last
// line.
std::string Wrapped(std::string_view text, size_t width);

// vort's help layout: CLI11's, with the descriptions, the footers and the
// texts beside option and command names wrapped to kHelpWidth.
class WrappedHelp : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
};

}  // namespace vortan
