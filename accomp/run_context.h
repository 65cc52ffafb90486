#pragma once

#include <string>

#include "io/file_system.h"
#include "io/progress_console.h"

namespace vortan {

// What every stage of one conversion shares and none changes: the files it
// reads, the capture's base name (the files of the run are named after it),
// where the pattern libraries are, and the console for progress lines and
// for the song's warnings.
struct RunContext {
  FileSystem& fs;
  ProgressConsole& console;
  std::string baseName;          // capture path without extension
  std::string libraryDirectory;  // "" = the current directory

  // base name + extension, e.g. FileName(".EX").
  std::string FileName(const std::string& extension) const {
    return baseName + extension;
  }
  // One warning line about the song of the run, kept apart from the
  // progress lines (standard error in the console program).
  void Warn(const std::string& text) const {
    console.Warn(FileName(".EX") + ": warning: " + text);
  }
};

}  // namespace vortan
