#pragma once

#include <map>
#include <string>

namespace vortan::bench {

// The shape of a generated song with a backing track. The song plays an
// Intro, then Normal patterns of two bars (a new one every 8 measures), a
// one-bar Fill1 every 32 measures that leads into Vari, and ends with an
// Ending of two bars. Every beat changes the chord; every 16 measures the
// tempo ramps. Each repeat region plays a block of 40 measures morePlays
// more times. Every pattern part holds at least notesPerBar notes per
// measure.
struct SongShape {
  int decodedMeasures = 999;           // 10 to 999
  int repeatRegions = 20;              // at most 20, 45 measures apart
  int recordedNotesPerTrack = 20'000;  // four recorded tracks
  int morePlays = 4;                   // 1 to 255
  int notesPerBar = 32;                // 32 to 64, dividing 384
};

// The song at the cap of 9999 measures once unrolled: 999 decoded measures
// and 15 regions played 15 more times; notesPerBar as given.
SongShape CapShape(int notesPerBar);

// The shape scaled down from the maximal song to decodedMeasures.
SongShape ScaledShape(int decodedMeasures);

struct GeneratedSong {
  std::string capture;                           // the .EX file
  std::map<std::string, std::string> libraries;  // "Normal.$LB" -> bytes
  int tableMeasures = 0;  // measures once the repeats are unrolled
};

GeneratedSong GenerateSong(const SongShape& shape);

}  // namespace vortan::bench
