#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vortan::fuzz {

// The files that a fuzz target's input stands for: a capture and the
// pattern libraries beside it, by file name ("Normal.$LB").
struct InputFiles {
  std::string capture;
  std::map<std::string, std::string> libraries;
};

// The input is the capture; the sample song's libraries are present.
InputFiles CaptureInput(std::string_view input);
// Four song header bytes (tempo, user-section flag, start pattern, start
// section), then the song image, written as a capture with the sample
// song's other header fields; the sample song's libraries are present.
InputFiles SongImageInput(std::string_view input);
// The capture, then for each library the separator "#LB#", one byte whose
// value mod 8 picks the section kind (7: none) and the library's bytes.
// Sections without a library are missing.
InputFiles WithLibrariesInput(std::string_view input);

}  // namespace vortan::fuzz
