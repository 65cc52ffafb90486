#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_encoding.h"
#include "audio/midi_render.h"

namespace vortan::test {

// A whole render held in memory: interleaved stereo of the mix and, with
// stems, of each channel.
struct Rendering {
  std::vector<float> mix;
  std::array<std::vector<float>, audio::kMidiChannels> channels;

  double Seconds() const {
    return static_cast<double>(mix.size()) / 2 / audio::kSampleRate;
  }
};
Rendering RenderToMemory(const std::string& smf,
                         const audio::PlaySettings& settings, bool stems);

// Interleaved stereo encoded as the bytes of a file of format.
std::string EncodeToMemory(const std::vector<float>& stereo,
                           audio::AudioFormat format);

// Audio as a file holds it, read back with libsndfile.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;              // libsndfile's SF_FORMAT_* of the file
  std::vector<float> samples;  // interleaved

  double Seconds() const {
    return static_cast<double>(samples.size()) / channels / sampleRate;
  }
};

// Throws std::runtime_error when libsndfile cannot read the file.
DecodedAudio ReadAudioFile(const std::string& path);

// Level of the samples in dB below full scale; -999 for digital silence.
double RmsDbfs(const std::vector<float>& samples);

// The strongest frequency of the left channel of interleaved stereo samples
// in 8192 frames from startSeconds on, in Hz (to about 1 Hz).
double PeakFrequency(const std::vector<float>& stereo, int sampleRate,
                     double startSeconds);

// A format 0 Standard MIDI File at 120 beats per minute, 96 ticks per
// quarter note: notes (channel from 0, key) that sound together from tick 0
// for the given ticks, each channel first given its program; then the
// events afterwards (each after its delta time).
struct TestNote {
  int channel = 0;
  int program = 0;
  int key = 69;
};
std::string ChordMidi(const std::vector<TestNote>& notes, int ticks,
                      const std::string& afterwards = "");

}  // namespace vortan::test
