#pragma once

#include "demo/capture_writer.h"

namespace demo {

// The demo song "DemoSong" as a song capture: a melody and a counter line
// on recorded tracks 1 and 2 over a backing track that runs Intro, Normal
// (repeated), Fill1, Vari, Fill2, Normal and Ending, with chord changes
// (one anticipated, one over an on-bass note) and a closing ritardando.
Bytes DemoSongCapture();

}  // namespace demo
