#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace vortan {

// Checks of vort's folder options, made when the command line is read: a
// folder that fails one is a usage error, before anything is written.

// The command-line name names an existing folder.
bool IsFolder(const std::string& name);

// -l DIR: an existing folder.
CLI::Validator ExistingFolder();

// -o DIR: a folder, or a path where none exists yet (made when needed); not
// a file.
CLI::Validator FolderOrNewPath();

}  // namespace vortan
