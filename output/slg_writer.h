#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/byte_sink.h"
#include "track/track.h"

namespace vortan {

// Appends the five header lines of the SLG text form to out.
void AppendSlgHeader(ByteSink& out);
void AppendSlgHeader(std::string& out);

constexpr size_t kNoLineLimit = 0;

// Appends the track's block to out: one line per element with its absolute
// time, then "@END" and an empty line. With a maxLineLength, the block as a
// line buffer of that many characters passes it on: a longer line is cut
// there and a line end inside a text ends its line (only text lines can be
// that long or hold one).
void AppendTrackText(const Track& track, int32_t startTime, ByteSink& out,
                     size_t maxLineLength = kNoLineLimit);
void AppendTrackText(const Track& track, int32_t startTime, std::string& out,
                     size_t maxLineLength = kNoLineLimit);

}  // namespace vortan
