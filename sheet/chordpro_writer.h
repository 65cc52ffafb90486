#pragma once

#include <string>

#include "sheet/lead_sheet.h"

namespace vortan {

// The lead sheet's chords as a ChordPro chart: title, key, tempo and time,
// then a grid section for each pattern start, labelled with it, of the
// measures in play order, one cell per beat ("." where the chord goes on,
// "C~G" for two chords in one beat), four measures a line.
std::string LeadSheetChordPro(const LeadSheet& sheet);

}  // namespace vortan
