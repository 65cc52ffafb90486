#pragma once

#include <cstdint>
#include <vector>

#include "inspect/capture_info.h"
#include "sheet/lead_sheet.h"

namespace vortan {

// The notes of a recorded track as the single line of a staff: start and
// end of each note moved to the nearest sixteenth, or eighth-note triplet
// in a beat that its notes fit better that way; where notes overlap, the
// highest one sounding; notes cut at beats, bar lines and the given cut
// points and tied on; the gaps filled with rests. Whole beats of one note
// or rest that no cut point divides are joined into halves, dotted halves
// and wholes.

struct MelodyMeasure {
  int32_t length = 384;       // ticks
  std::vector<int32_t> cuts;  // offsets where a chord or tempo stands
};

// One list of notes per measure, each filling its measure exactly.
std::vector<std::vector<SheetNote>> QuantiseMelody(
    const std::vector<NoteInfo>& notes,
    const std::vector<MelodyMeasure>& measures);

}  // namespace vortan
