#pragma once

#include <optional>
#include <string>

#include "io/file_system.h"

namespace vortan {

// How vort turns the names on its command line into the files of a run.

// The capture's path without extension: "song", "song.EX" and "song.ex"
// all give "song".
std::string CaptureBaseName(const std::string& file);

// The file exists and can be opened for reading.
bool IsReadable(FileSystem& fs, const std::string& path);

// The existing capture base + ".EX" (whatever the case of the extension);
// nullopt when there is none.
std::optional<std::string> FindCapture(FileSystem& fs, const std::string& base);

// Where the pattern libraries of a capture are looked for: the folder given
// with -l; else the capture's folder when it holds at least one of the
// seven library files; else the current folder ("").
std::string LibraryDirectory(FileSystem& fs, const std::string& captureBase,
                             const std::string& explicitDirectory);

// The results' path without extension: beside the capture, or in the
// folder given with -o under the capture's name.
std::string ResultBase(const std::string& captureBase,
                       const std::string& outputDirectory);

}  // namespace vortan
