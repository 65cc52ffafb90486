#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vortan::test {

// The lead sheet's test song. Its backing track plays every section kind
// (Intro, then Normal on its own, Vari in 3/4, Fill1 leading to Vari, Fill2
// leading to Normal, User, Ending), repeats two measures once, and holds
// all 26 chord types, an on-bass chord, anticipated chords and a tempo
// ramp. Recorded track 1 (MIDI track 2) is a melody of quarters, eighths,
// sixteenths, a triplet, a note tied over a bar line, three notes at once
// and notes off the grid; recorded track 2 (MIDI track 3) has one note.

// A note of a recorded track, in ticks from the song's start.
struct SongNote {
  int32_t tick;
  int32_t duration;
  uint8_t pitch;
};

std::string LeadSheetSongCapture();
// Library file name ("Normal.$LB") -> bytes, one per section kind.
std::map<std::string, std::string> LeadSheetSongLibraries();
// The notes of recorded track 1.
std::vector<SongNote> LeadSheetMelody();

// A song without backing track whose recorded track 1 is the melody.
std::string MelodyOnlyCapture();

// A recorded track's event stream holding the notes, ended by F2.
std::string TrackStream(const std::vector<SongNote>& notes);

}  // namespace vortan::test
