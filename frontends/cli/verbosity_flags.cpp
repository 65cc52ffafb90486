/*
 * Adds the quiet and verbose flags to a subcommand and, after parsing, turns them into one
 * Verbosity.
 */
#include "frontends/cli/commands.h"

namespace vortan {
namespace {

// A flag that the subcommand does not define counts as not given.
bool IsGiven(const CLI::App& subcommand, const char* flag) {
  const CLI::Option* option = subcommand.get_option_no_throw(flag);
  return option != nullptr && option->count() > 0;
}

}  // namespace

void AddVerbosityFlags(CLI::App& subcommand) {
  CLI::Option* quiet =
      subcommand.add_flag("-q,--quiet")->description("Print only errors");
  // excludes makes giving both flags a parse error, so VerbosityOf need not weigh them.
  subcommand.add_flag("-v,--verbose")
      ->description("Also print the progress lines of each run")
      ->excludes(quiet);
}

Verbosity VerbosityOf(const CLI::App& subcommand) {
  if (IsGiven(subcommand, "--quiet")) return Verbosity::kQuiet;
  return IsGiven(subcommand, "--verbose") ? Verbosity::kVerbose
                                          : Verbosity::kNormal;
}

}  // namespace vortan
