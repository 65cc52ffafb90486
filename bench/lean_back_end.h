#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vortan::bench {

// What a flat event is.
enum class FlatKind : uint8_t {
  kNote,           // a: note, b: velocity, value: duration
  kControl,        // a: controller, b: value
  kProgram,        // a: program
  kPitchBend,      // value: the 14-bit value
  kTempo,          // value: microseconds per quarter
  kTimeSignature,  // a: numerator, b: denominator power
  kText,           // a: length, value: offset into texts
};

// One track's events in flat arrays, one entry per event, in time order.
struct FlatTrack {
  uint8_t channel = 1;        // 1-based, of every channel message
  std::vector<int32_t> time;  // absolute ticks
  std::vector<FlatKind> kind;
  std::vector<uint8_t> a;
  std::vector<uint8_t> b;
  std::vector<int32_t> value;
  std::string texts;
};

// The tracks of a MIDI file (format 1), each note-on paired with the first
// open note-off of its note number into a note with duration.
std::vector<FlatTrack> FlatTracksOf(const std::string& midi);

// The least a back end can do to put the tracks on disk: a MIDI file and a
// text form of fixed-width lines (as the results have), each encoded
// through one reused buffer into a new file of its own and renamed to
// base + ".MID" and base + ".SLG". Returns the bytes written.
int64_t WriteLean(const std::vector<FlatTrack>& tracks,
                  const std::string& base);

}  // namespace vortan::bench
