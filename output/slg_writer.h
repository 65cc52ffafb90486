#pragma once

#include <cstdint>
#include <string>

#include "io/text_file.h"
#include "track/track.h"

namespace vortan {

// The five header lines of the SLG text form.
void WriteSlgHeader(TextFile& file);

// Appends the track's block to out: one line per element with its absolute
// time, then "@END" and an empty line.
void AppendTrackText(const Track& track, int32_t startTime, std::string& out);

// The same block written at the end of the file.
void WriteText(const Track& track, int32_t startTime, TextFile& file);

}  // namespace vortan
