#pragma once

#include <string>

namespace vortan::test {

// Checks a Standard MIDI File as a strict reader would: the MThd chunk
// (length 6, format 1, division 96) with a track count equal to the number
// of MTrk chunks that follow; every chunk length within the file and
// nothing after the last chunk; delta times of at most 4 bytes; a status
// byte before the first channel message of every chunk; data bytes below
// 128; meta events inside their chunk; End-of-Track as the last event of
// every chunk and nowhere else. Returns what is wrong, or "" when nothing.
std::string MidiStructureProblem(const std::string& file);

}  // namespace vortan::test
