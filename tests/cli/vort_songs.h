#pragma once

#include <map>
#include <string>

namespace vortan::test {

// The chart song: a recorded track and a backing track that starts in
// Intro pattern 0 (two bars), goes on into Normal on its own, repeats
// measures 3-4 once, then plays a Fill2 (its library missing) that leads
// back to Normal. Its chords hold an on-bass chord, an anticipated chord and
// measures that take the chord of the pass before; its tempo ramps up in
// measure 2. The song name holds bytes outside printable ASCII.
std::string ChartSongCapture();
// Intro.$LB and Normal.$LB of the chart song.
std::map<std::string, std::string> ChartLibraries();

}  // namespace vortan::test
