/*
 * Turns a MIDI song into blocks of float audio by pulling them from a Synthesizer in one loop and
 * pushing each to the sink. Rendering is what moves the song forward: the player counts the
 * samples asked for, so it has to be started before the first block. The loop runs until the
 * player has ended, then goes on for the ringing voices under a bounded, fading tail. One Block is
 * reused throughout, so a sink has to copy what it wants to keep.
 */
#include "audio/midi_render.h"

#include <algorithm>
#include <vector>

#include "audio/synthesizer.h"

namespace vortan::audio {
namespace {

constexpr int kBlockFrames = 512;
// Reverb and chorus, each a stereo pair.
constexpr int kEffectBuffers = 4;
constexpr double kFadeSeconds = 1.0;

// One block: fluidsynth's buffers (a stereo pair per output group and per
// effect) and the interleaved stereo handed on.
class Block {
 public:
  Block(int groups, bool stems)
      : dry_(2 * groups, std::vector<float>(kBlockFrames)),
        effects_(kEffectBuffers, std::vector<float>(kBlockFrames)),
        mix_(2 * kBlockFrames) {
    // These tables point into the vectors' own storage, so no buffer may be resized once the block
    // is built.
    for (auto& buffer : dry_) dryPointers_.push_back(buffer.data());
    for (auto& buffer : effects_) effectPointers_.push_back(buffer.data());
    if (stems)
      channels_.assign(kMidiChannels, std::vector<float>(2 * kBlockFrames));
    for (size_t c = 0; c < channels_.size(); ++c)
      channelPointers_[c] = channels_[c].data();
  }

  // Renders the next block; gain scales it (a fade).
  void Render(fluid_synth_t* synth, float gain) {
    // fluidsynth adds into its buffers.
    for (auto& buffer : dry_) std::fill(buffer.begin(), buffer.end(), 0.0f);
    for (auto& buffer : effects_) std::fill(buffer.begin(), buffer.end(), 0.0f);
    fluid_synth_process(
        synth, kBlockFrames, kEffectBuffers, effectPointers_.data(),
        static_cast<int>(dryPointers_.size()), dryPointers_.data());
    for (int frame = 0; frame < kBlockFrames; ++frame)
      for (int side = 0; side < 2; ++side) {
        // The effect buffers lie as left, right, left, right: side 0 sums 0 and 2, side 1 sums 1
        // and 3.
        float sum = effects_[side][frame] + effects_[2 + side][frame];
        for (size_t pair = 0; pair < dry_.size(); pair += 2)
          sum += dry_[pair + side][frame];
        mix_[2 * frame + side] = sum * gain;
      }
    for (size_t c = 0; c < channels_.size(); ++c)
      for (int frame = 0; frame < kBlockFrames; ++frame) {
        // With stems there is one output group per MIDI channel, so channel 9 is read from dry
        // buffers 18 and 19.
        channels_[c][2 * frame] = dry_[2 * c][frame] * gain;
        channels_[c][2 * frame + 1] = dry_[2 * c + 1][frame] * gain;
      }
  }

  void HandTo(RenderSink& sink) const {
    sink.Take(mix_.data(), channels_.empty() ? nullptr : &channelPointers_,
              kBlockFrames);
  }

 private:
  std::vector<std::vector<float>> dry_;
  std::vector<std::vector<float>> effects_;
  std::vector<float*> dryPointers_;
  std::vector<float*> effectPointers_;
  std::vector<float> mix_;
  std::vector<std::vector<float>> channels_;
  std::array<const float*, kMidiChannels> channelPointers_{};
};

}  // namespace

void RenderMidi(std::string_view smf, const PlaySettings& settings, bool stems,
                RenderSink& sink) {
  const int groups = stems ? kMidiChannels : 1;
  Synthesizer synthesizer(smf, settings, groups,
                          Synthesizer::UnforeseenProgram::kDecoded);
  Block block(groups, stems);
  synthesizer.Start();
  while (!synthesizer.Ended()) {
    block.Render(synthesizer.synth(), 1.0f);
    // Rendering may have selected an instrument whose samples fail to decode; checking first
    // throws before that block reaches the sink.
    synthesizer.CheckSamples();
    block.HandTo(sink);
  }
  // The tail: voices still ringing when it runs out fade away over its last
  // second instead of stopping with a click.
  const int tailBlocks =
      static_cast<int>(kMaxTailSeconds * kSampleRate / kBlockFrames);
  const int fadeBlocks =
      static_cast<int>(kFadeSeconds * kSampleRate / kBlockFrames);
  for (int i = 0; i < tailBlocks && !synthesizer.Silent(); ++i) {
    int left = tailBlocks - i;
    // The gain steps once per block. With 258 tail blocks and 86 fade blocks, it is still 1 at i =
    // 172, 85/86 at i = 173 and 1/86 at the last block, i = 257.
    float gain = left >= fadeBlocks ? 1.0f
                                    : static_cast<float>(left) /
                                          static_cast<float>(fadeBlocks);
    block.Render(synthesizer.synth(), gain);
    synthesizer.CheckSamples();
    block.HandTo(sink);
  }
}

}  // namespace vortan::audio
