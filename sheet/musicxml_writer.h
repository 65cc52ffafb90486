#pragma once

#include <string>

#include "sheet/lead_sheet.h"

namespace vortan {

// The lead sheet as a MusicXML 4.0 score-partwise document: one part, 96
// divisions per quarter note (the song's own ticks, so every measure adds
// up exactly), chord symbols in the schema's element order, measures
// without melody in slash notation.
std::string LeadSheetMusicXml(const LeadSheet& sheet);

}  // namespace vortan
