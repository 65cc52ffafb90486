#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "audio/play_settings.h"

namespace vortan::audio {

// Takes a render's audio block by block as it is made, so that a song of
// any length needs no more memory than a block.
class RenderSink {
 public:
  virtual ~RenderSink() = default;
  // frames of stereo at kSampleRate, left and right interleaved, full scale
  // 1: the mix and, for a render with stems, each MIDI channel on its own,
  // dry (without the reverb and chorus the mix has); channels is null
  // otherwise.
  virtual void Take(const float* mix,
                    const std::array<const float*, kMidiChannels>* channels,
                    size_t frames) = 0;
};

// The longest the voices may ring on after the last event; the last second
// of it fades out.
constexpr double kMaxTailSeconds = 3.0;

// Plays a Standard MIDI File through the synthesiser as fast as it
// computes: from the start to the last event, then on until the last voice
// has died away (at most kMaxTailSeconds). The same file and settings give
// the same samples. Throws AudioError as Synthesizer does, and what the
// sink throws.
void RenderMidi(std::string_view smf, const PlaySettings& settings, bool stems,
                RenderSink& sink);

}  // namespace vortan::audio
