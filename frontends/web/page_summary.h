#pragma once

#include <string>

#include "convert/conversion_run.h"
#include "inspect/capture_info.h"

namespace vortan::web {

// What the page shows beside a converted song, made from what its
// conversion returned: the capture is not read again. Pattern names come
// from the libraries' indexes in libraryDirectory (the conversion found
// the patterns there but does not keep their names).
SongInfo DescribeForPage(const ConvertedSong& converted,
                         const std::string& libraryDirectory);

// The song as the page reads it, a compact JSON document:
//   {"name", "tempo", "measureCount", "seconds", "recordedTracks",
//    "backing": null | {"missingLibraries": [{"section", "measures"}],
//                       "measures": [{"playing", "pattern"?, "chords"}]}}
// "playing" is the section sounding in the measure; "pattern" is there
// where a pass of a pattern begins (its raw name read as Latin-1, null
// when its library lacks it); "chords" the measure's chord names, blank
// separated.
std::string PageSummaryJson(const SongInfo& song);

}  // namespace vortan::web
