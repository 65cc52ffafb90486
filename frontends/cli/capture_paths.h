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

// A capture named on the command line, as it is spelled on disk.
struct FoundCapture {
  std::string path;  // the capture file
  std::string base;  // its path without extension, which names the results
};

// The capture that file names, with or without ".EX": base + ".EX" with the
// extension in any case, else a file whose name differs only in case (the
// sequencer's dumps come with DOS names, which had no case); nullopt when
// there is none.
std::optional<FoundCapture> FindCapture(FileSystem& fs,
                                        const std::string& file);

// Why file names no capture of the kind a command wants ("song capture",
// "capture", "all-pattern capture"): a folder, a pattern library (with the
// command that lists it), or nothing of that name. Said after "FILE: ".
std::string NoCaptureMessage(FileSystem& fs, const std::string& file,
                             const std::string& kind);

// The pattern library that file names: as given, or with ".$LB" added in
// any case; file itself when neither exists.
std::string FindLibrary(FileSystem& fs, const std::string& file);

// When file (or file + ".EX") is a capture, not a pattern library: the
// line that says so, with the commands that take it; nullopt otherwise.
std::optional<std::string> CaptureGivenForLibrary(FileSystem& fs,
                                                  const std::string& file);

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
