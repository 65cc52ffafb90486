#pragma once

#include <array>

#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"
#include "capture/section_kind.h"
#include "capture/song_header.h"
#include "convert/conversion_run.h"
#include "inspect/capture_info.h"

namespace vortan {

// The look inside's description of what the conversion's stages make of a
// song; it reads no file.

// The song's fields from its header: name, tempo, start section and pattern.
SongInfo DescribeSongHeader(const SongHeader& header);

// The backing track of the song with header: the measures of table in play
// order and which libraries were found. Pattern names are read from
// library; without one (nullptr) the measures have none.
BackingInfo DescribeBackingTable(
    const SongHeader& header, const MeasureTable& table,
    const std::array<bool, kSectionKindCount>& librariesFound,
    PatternLibrary* library);

// What a conversion made of its song, as the look inside describes a song:
// enough for the figures of song_summary.h and what vort says about missing
// libraries. Its recorded tracks hold only their end tick, its measures no
// pattern names, and it has no warnings.
SongInfo DescribeConvertedSong(const ConvertedSong& song);

}  // namespace vortan
