#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace vortan {

// What vort says in place of the parser's "A subcommand is required" or
// "FILE is required", when a command line names no command, or a command
// none of the files it works on: the usage line, what to type, and where
// the help is. nullopt when app, as parsed, lacks neither.
std::optional<std::string> ShortUsage(const CLI::App& app);

}  // namespace vortan
