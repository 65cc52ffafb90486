#pragma once

#include <cstdint>
#include <memory>

#include "io/progress_console.h"
#include "track/chord_mapping.h"
#include "track/track.h"

namespace vortan::test {

// Plain list operations that production reaches by faster paths; the tests
// build expected lists with them and check the fast paths against them.

// A new track with copies of the notes, control changes, program changes,
// pitch bends and (recursively) nested tracks, with the same deltas.
std::unique_ptr<Track> Copy(const Track& track);

// Links the event at absolute time (0 or more), after every element whose
// time is less than or equal to it.
void InsertAt(Track& track, int32_t time, EventPtr event);
void InsertNoteAt(Track& track, int32_t time, int32_t duration, uint8_t note,
                  uint8_t sourceNote, uint8_t velocity);
void InsertControlAt(Track& track, int32_t time, uint8_t controller,
                     uint8_t value);
void InsertProgramAt(Track& track, int32_t time, uint8_t program);
void InsertPitchBendAt(Track& track, int32_t time, uint16_t value);

// Moves the contents of every nested track into the list at their absolute
// times, one element at a time with InsertAt, and destroys the emptied
// nested tracks, writing one "." to the console for each.
void Flatten(Track& track, ProgressConsole& console);

// Turns a note with duration into a note-on and a note-off linked at the
// note's end, before every element at that time.
void SplitNote(Track& track, NoteEvent* note);

// Shortens notes that sound past length and destroys every element at
// length or later. length is 1 or more.
void TruncateAt(Track& track, int32_t length);

// Moves every note that sounds after chordTime onto the chord, splitting a
// note that sounds across chordTime: one chord change on its own.
void MapChordNotes(Track& track, int32_t chordTime, MappingKind kind,
                   const Chord& chord);

}  // namespace vortan::test
