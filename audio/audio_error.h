#pragma once

#include <stdexcept>

namespace vortan::audio {

// Why a render or a playback could not be done: a file that is not a
// Standard MIDI File, a sound font that does not load, an encoder or an
// audio device that refuses. The message says it for the user.
struct AudioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vortan::audio
