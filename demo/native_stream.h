#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/capture_writer.h"

namespace demo {

constexpr int kTicksPerQuarter = 96;
constexpr int kTicksPerSixteenth = kTicksPerQuarter / 4;

struct Note {
  int start;     // ticks from the start of the stream
  int duration;  // ticks
  int pitch;     // MIDI note number
  int velocity;
};

// The sequencer's own event stream for the notes: time codes for the gaps
// between note starts, one note code per note, and the end byte 0xF2.
Bytes EncodeNativeStream(std::vector<Note> notes);

// A melodic line in a small text notation, one token per step, steps in
// sixteenth notes: "E4+G4+B4/2" plays three notes for two sixteenths, "-/4"
// rests for a quarter; a leading ">" accents the step. Each note sounds for
// gatePercent of its step. Bar lines "|" may separate the tokens.
std::vector<Note> Line(const std::string& tokens, int velocity, int gatePercent,
                       int startTick = 0);

// One drum sound on a grid of sixteenths: "x" a normal hit, "X" an accent,
// "o" a soft hit, "." nothing; bar lines "|" are skipped.
std::vector<Note> Hits(int drumNote, const std::string& grid,
                       int startTick = 0);

// The MIDI note number of a name such as "C4" (60), "F#2" or "Bb3".
int PitchOf(const std::string& name);

void Append(std::vector<Note>& to, const std::vector<Note>& notes);

}  // namespace demo
