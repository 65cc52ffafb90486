#pragma once

#include <string>

#include "sheet/lead_sheet.h"

namespace vortan {

// The lead sheet as an iReal Pro link in its open form,
// irealbook://title=composer=style=key=n=progression, percent-encoded: one
// line that the app opens. The progression holds the measures in play
// order (repeats unrolled), a section mark and a comment naming the
// pattern at each pattern start, the time signature where it changes, and
// one cell per beat, cells separated by commas, a blank cell where the
// chord goes on.
std::string LeadSheetIrealLink(const LeadSheet& sheet);

}  // namespace vortan
