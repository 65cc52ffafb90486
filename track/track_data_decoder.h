#pragma once

#include <cstdint>

#include "io/binary_file.h"
#include "track/track.h"

namespace vortan {

// The sequencer's native event stream: a code byte, then as many operand
// bytes as the code takes, up to the end byte 0xF2.
//   0x00-0x7F  ignored, no operand
//   0x80-0x9F  time: the low five bits in ticks
//   0xA0-0xBF  time: the low five bits x 128 + one operand
//   0xC0-0xCF  note, duration the low four bits: note, velocity
//   0xD0-0xDF  note, duration (low four bits) x 128 + the first of three
//   0xE0-0xEF  note, duration (low four bits) x 1024 + 128 x the first +
//              the second of four
//   0xFB       control change: controller, value
//   0xFC       program change: program
//   0xFE       pitch bend: a low byte (not used), a high byte (at most 127)
//   other 0xFx ignored, no operand
// The other operands are 7-bit data: their top bit is dropped.
constexpr uint8_t kStreamEnd = 0xF2;
constexpr uint8_t kControlCode = 0xFB;
constexpr uint8_t kProgramCode = 0xFC;
constexpr uint8_t kPitchBendCode = 0xFE;
constexpr int kMaxOperandCount = 4;

// How many operand bytes follow the code.
constexpr int StreamOperandCount(uint8_t code) {
  if (code < 0xA0) return 0;
  if (code < 0xC0) return 1;
  if (code < 0xF0) return 2 + (code >> 4) - 0xC;  // notes: 2, 3 or 4
  if (code == kControlCode || code == kPitchBendCode) return 2;
  return code == kProgramCode ? 1 : 0;
}

// The codes that make an event of the track: notes, control changes,
// program changes and pitch bends.
constexpr bool IsEventCode(uint8_t code) {
  return (code >= 0xC0 && code < 0xF0) || code == kControlCode ||
         code == kProgramCode || code == kPitchBendCode;
}

constexpr int64_t kNoEndTime = INT64_MAX;

// Moves the file to position and decodes the stream from there up to and
// including its end byte, appending the events to track. Returns the tick,
// from the stream's start, where the events it added end (a note with its
// duration); 0 without any. A stream that ends before the end byte is a
// read failure (100). With an endTime, decoding stops before the first event
// at endTime or later: what follows is neither read nor checked.
int32_t DecodeTrackData(BinaryFile& file, int64_t position, Track& track,
                        int64_t endTime = kNoEndTime);

}  // namespace vortan
