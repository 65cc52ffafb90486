#pragma once

#include <cstdint>
#include <vector>

#include "inspect/capture_info.h"

namespace vortan {

// Figures of a song as its conversion gives them.

// Tracks of the MIDI file: the conductor track, the recorded tracks and,
// with a backing track, the four accompaniment tracks; for DAWs also the
// chord track of a song with chords.
int MidiTrackCount(const SongInfo& song);

// Measures of the backing track in play order; without one, the 4/4
// measures of the plain conductor track that the recorded tracks fill.
int MeasureCount(const SongInfo& song);

// Playing time in seconds up to the end of the last measure or the last
// note, whichever is later, following the song's tempo changes (120 beats
// per minute until the first tempo, as MIDI players assume).
double DurationSeconds(const SongInfo& song);

// Section kinds the backing track plays whose library was not found, in
// section order; empty without a backing track.
std::vector<SectionKind> MissingLibraries(const SongInfo& song);

// Play positions of the measures that play a pattern of section.
std::vector<int> MeasuresPlaying(const SongInfo& song, SectionKind section);

}  // namespace vortan
