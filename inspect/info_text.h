#pragma once

#include <string>
#include <vector>

#include "inspect/capture_info.h"

namespace vortan {

// Readable renderings of what a look inside finds. Names from the dump are
// shown with EscapedBytes, so the text is plain ASCII whatever they hold.

// "C", "C#" ... "B" for a pitch class; "?12" to "?15" for the values the
// four bits allow beyond 11.
std::string PitchClassName(PitchClass pitchClass);

// Root, chord type name and on-bass note, e.g. "Am7/G".
std::string ChordName(const ChordInfo& chord);

// Beat position of a chord slot: "1" for slot 1, "1.5" for slot 2 (the
// second eighth note of beat 1), "2" for slot 3 ...
std::string SlotBeat(int slot);

// "0:42": minutes and seconds, rounded to the second.
std::string FormatDuration(double seconds);

// "1-4, 9, 12-13" for sorted measure numbers.
std::string MeasureRanges(const std::vector<int>& measures);

// The whole report of a capture: song facts, recorded tracks, libraries
// and the chord chart, or the patterns of an all-pattern capture.
std::string CaptureInfoText(const CaptureInfo& info);

// The pattern listing of a library.
std::string LibraryInfoText(const LibraryInfo& info);

}  // namespace vortan
