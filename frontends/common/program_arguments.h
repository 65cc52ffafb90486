#pragma once

#include <string>
#include <vector>

namespace vortan {

// The program's command-line arguments, its own name first, as UTF-8. On
// Windows they are read from the system's UTF-16 command line, so that
// names outside the ANSI code page arrive whole; elsewhere they are argv.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The Windows shells pass wildcards as typed: there each argument after
// the program's name whose file name part holds "*" or "?" (and that is no
// option) gives the files it matches in its folder, in name order, written
// with the folder as typed; one that matches none stays as it is.
// Elsewhere the shell has expanded them: the arguments stay as they are.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& args);

}  // namespace vortan
