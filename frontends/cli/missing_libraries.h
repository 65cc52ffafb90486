#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/capture_info.h"

namespace vortan {

// What vort says about a song that plays sections whose pattern library was
// not found: one warning that names those libraries and the measures left
// silent, says that the measure count depends on them, and gives the command
// that builds them. Empty when the song plays no missing library.
//
// folder: where the libraries were looked for ("" = the current folder);
// chordsDropped: the conversion dropped chord changes past the last
// measure, which follows from the missing patterns' lengths and is said
// in the same warning; converted: false when the song was not converted
// for it (--strict), which the message then says instead of warning.
std::vector<std::string> MissingLibrariesMessage(const std::string& capture,
                                                 const std::string& folder,
                                                 const SongInfo& song,
                                                 bool chordsDropped,
                                                 bool converted);

// The conversion's warning that chord changes past the last measure were
// dropped.
bool IsChordsDroppedWarning(std::string_view line);

}  // namespace vortan
