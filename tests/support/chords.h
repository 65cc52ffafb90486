#pragma once

#include <cstdint>

#include "track/chord.h"

namespace vortan::test {

// The stored byte of "no on-bass note".
constexpr int kNoBass = 255;

// A chord from the bytes a song stores: root, chord type, on-bass pitch
// class (kNoBass for none).
constexpr Chord ChordOf(int root, int type, int bass = kNoBass) {
  return Chord{static_cast<PitchClass>(root), static_cast<ChordType>(type),
               static_cast<PitchClass>(bass)};
}

}  // namespace vortan::test
