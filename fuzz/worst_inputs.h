#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vortan::fuzz {

// Inputs built to make a conversion do as much work, or hold as much
// memory, as inputs of their size can, for measuring the bounds on time and
// memory. Each is a folder: SONG.EX and the pattern libraries beside it.
using InputFolder = std::map<std::string, std::string>;  // name -> bytes

struct WorstInput {
  std::string name;
  std::string what;  // one line
  InputFolder files;
};

// The songs of up to 1 MiB per file:
// - pattern-bomb-999 and -9981: a 1 MiB Normal library whose two patterns
//   have their eight parts start at different places of one long run of
//   notes that lies beyond every play, and a song that alternates the two
//   patterns at every measure for 999 measures (repeated to 9,981);
// - shared-notes-100: a 25 KB library of 100 patterns whose parts share
//   one run of 2,600 notes beyond every play, all 100 played in turn;
// - shared-run-100: the same with a run of notes up to 1 MiB;
// - densest-parts: a 1 MiB library whose parts hold notes at one time, so
//   dense that the plays reach the event limit;
// - densest-patterns-over: 100 patterns whose parts share such a run, in
//   turn;
// - longest-run: a pattern of 256 bars whose parts run through 1 MiB of
//   notes inside the play, held for 999 measures;
// - deepest-repeats: 999 measures each closing a repeat of 126 more plays,
//   up to the measure limit, over a pattern with a chord part split at
//   every chord.
// Their 1 MiB libraries are librarySize bytes long instead when given.
std::vector<WorstInput> WorstInputs(size_t librarySize = size_t{1} << 20);

// Captures larger than 1 MiB, for the memory bound: size bytes of data
// blocks that hold nothing (every payload byte 0), or a recorded track of
// notes as dense as the capture allows.
void WriteEmptyBlocksCapture(std::ostream& out, size_t size);
void WriteDenseNotesCapture(std::ostream& out, size_t size);

}  // namespace vortan::fuzz
