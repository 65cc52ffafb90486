#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/track_writer.h"

namespace vortan {

// The MIDI file for DAWs and notation programs: the song's own events, and
// names and marks that those programs read. The song name becomes the
// conductor track's name (FF 03) in place of its text events (FF 01, which
// notation programs take for lyrics); every other track is named (FF 03)
// after its part and General MIDI instrument, e.g. "Track 2 Alto Sax",
// "Chord 1 Electric Piano 1", "Bass Acoustic Bass", "Drums"; a marker (FF 06)
// stands at each pattern start; the chord symbols are on a track of their
// own, the last one, named "Chords", as cue points (FF 07, a text event
// that notation programs, unlike FF 01, do not turn into lyrics).

struct TimedText {
  int32_t tick = 0;  // from the start of the song
  std::string text;
};

struct DawMarks {
  std::vector<TimedText> markers;  // in time order
  std::vector<TimedText> chords;   // in time order; none: no chord track
  // A General MIDI System On at the start; the song then begins a
  // sixteenth later (a pickup measure of 1/16), giving the instruments
  // time to reset before the first set-up event.
  bool gmReset = false;
};

// The ".MID" writer of a run whose results are for DAWs.
std::unique_ptr<TrackWriter> MakeDawMidiWriter(int32_t startTime,
                                               DawMarks marks);

}  // namespace vortan
