#pragma once

#include <string>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "io/file_system.h"

namespace vortan {

// The commands of vort. Each returns the exit status: 0 when every file was
// done, 1 when any failed.

struct ConvertOptions {
  std::vector<std::string> files;  // song captures, with or without ".EX"
  std::string outputDirectory;     // "" = beside each capture
  std::string libraryDirectory;    // "" = search beside the capture
};
int RunConvert(const ConvertOptions& options, CliConsole& console,
               FileSystem& fs = RealFileSystem());

struct LibraryOptions {
  std::vector<std::string> files;  // all-pattern captures
  std::string outputDirectory;
};
int RunLibrary(const LibraryOptions& options, CliConsole& console,
               FileSystem& fs = RealFileSystem());

struct InfoOptions {
  std::string file;  // a song capture or an all-pattern capture
  std::string libraryDirectory;
  bool json = false;
};
int RunInfo(const InfoOptions& options, CliConsole& console,
            FileSystem& fs = RealFileSystem());

struct PatternsOptions {
  std::string file;  // a pattern library, with or without ".$LB"
  bool json = false;
};
int RunPatterns(const PatternsOptions& options, CliConsole& console,
                FileSystem& fs = RealFileSystem());

}  // namespace vortan
