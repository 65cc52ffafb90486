/*
 * Gives the audio tests their tools: it builds small MIDI files, renders and encodes them in
 * memory, reads audio files back and measures level and pitch. RenderToMemory and EncodeToMemory
 * hand the audio code a sink or an output that gathers everything in vectors and strings. Samples
 * are interleaved stereo, so a frame is two floats, and sizes are halved or doubled wherever
 * frames and samples meet.
 */
#include "tests/audio/audio_checks.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace vortan::test {
namespace {

// Must be a power of two for Fft. At 44100 Hz one bin is about 5.4 Hz wide, which is why
// PeakFrequency interpolates between bins.
constexpr size_t kSpectrumFrames = 8192;

// Transforms a in place, without scaling; its size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the values in bit-reversed order, which the in-place passes below need. j counts with its
  // bits mirrored: for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j keeps a pair
  // from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of half the length into one of the full length, until
  // a single one covers the whole array.
  for (size_t length = 2; length <= n; length <<= 1) {
    std::complex<double> step =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k) {
        std::complex<double> u = a[i + k];
        std::complex<double> v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Writes the highest byte first, as MIDI files want it: 96 in two bytes is 00 60.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The render's blocks appended to a Rendering.
class CollectingSink : public audio::RenderSink {
 public:
  explicit CollectingSink(Rendering& rendering) : rendering_(rendering) {}

  void Take(const float* mix,
            const std::array<const float*, audio::kMidiChannels>* channels,
            size_t frames) override {
    rendering_.mix.insert(rendering_.mix.end(), mix, mix + 2 * frames);
    if (!channels) return;
    for (int c = 0; c < audio::kMidiChannels; ++c)
      rendering_.channels[c].insert(rendering_.channels[c].end(),
                                    (*channels)[c],
                                    (*channels)[c] + 2 * frames);
  }

 private:
  Rendering& rendering_;
};

// A file in memory.
class StringOutput : public audio::EncodedOutput {
 public:
  void Write(const uint8_t* data, size_t size) override {
    // Writing after a Seek back overwrites bytes in place, and the file grows only when the end is
    // passed. A gap left by seeking beyond the end is filled with zeros.
    if (position_ + size > bytes.size()) bytes.resize(position_ + size);
    std::copy(data, data + size, bytes.begin() + static_cast<long>(position_));
    position_ += size;
  }
  size_t Read(uint8_t* data, size_t size) override {
    // The position may lie beyond the end; comparing first keeps the unsigned subtraction from
    // wrapping. The result is then 0.
    size_t n =
        position_ < bytes.size() ? std::min(size, bytes.size() - position_) : 0;
    std::copy_n(bytes.begin() + static_cast<long>(position_), n, data);
    position_ += n;
    return n;
  }
  void Seek(int64_t position) override {
    position_ = static_cast<size_t>(position);
  }
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return static_cast<int64_t>(bytes.size()); }

  std::string bytes;

 private:
  size_t position_ = 0;
};

}  // namespace

Rendering RenderToMemory(const std::string& smf,
                         const audio::PlaySettings& settings, bool stems) {
  Rendering rendering;
  CollectingSink sink(rendering);
  audio::RenderMidi(smf, settings, stems, sink);
  return rendering;
}

std::string EncodeToMemory(const std::vector<float>& stereo,
                           audio::AudioFormat format) {
  StringOutput output;
  audio::AudioEncoder encoder(format, output);
  encoder.Write(stereo.data(), stereo.size() / 2);
  // The bytes are taken only after Finish, when the encoder has written all it holds back.
  encoder.Finish();
  return output.bytes;
}

DecodedAudio ReadAudioFile(const std::string& path) {
  SF_INFO info{};
  // libsndfile wants the format field to be zero when a file is opened for reading, hence the
  // cleared struct.
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  DecodedAudio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  audio.format = info.format;
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  sf_count_t got;
  while ((got = sf_readf_float(file, block.data(), 4096)) > 0)
    audio.samples.insert(audio.samples.end(), block.begin(),
                         block.begin() + got * info.channels);
  sf_close(file);
  return audio;
}

double RmsDbfs(const std::vector<float>& samples) {
  double sum = 0;
  for (float sample : samples) sum += static_cast<double>(sample) * sample;
  // Covers an empty vector as well, which would otherwise divide by zero.
  if (sum == 0) return -999;
  // Ten times the logarithm of the mean square equals twenty times that of the RMS, so no root is
  // needed. Samples that are all 0.1 give -20.
  return 10 * std::log10(sum / static_cast<double>(samples.size()));
}

double PeakFrequency(const std::vector<float>& stereo, int sampleRate,
                     double startSeconds) {
  size_t first = static_cast<size_t>(startSeconds * sampleRate);
  if (2 * (first + kSpectrumFrames) > stereo.size())
    throw std::runtime_error("too short for a spectrum");
  std::vector<std::complex<double>> a(kSpectrumFrames);
  for (size_t i = 0; i < kSpectrumFrames; ++i) {
    double hann =
        0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                             (kSpectrumFrames - 1));
    a[i] = stereo[2 * (first + i)] * hann;
  }
  Fft(a);
  size_t peak = 1;
  // Bin 0, the constant part, is left out, and the search stops one bin early so that the peak has
  // a neighbour on both sides.
  for (size_t bin = 1; bin < kSpectrumFrames / 2 - 1; ++bin)
    if (std::abs(a[bin]) > std::abs(a[peak])) peak = bin;
  // Between the bins around the peak, on the parabola through their logs.
  double l = std::log(std::abs(a[peak - 1]));
  double c = std::log(std::abs(a[peak]));
  double r = std::log(std::abs(a[peak + 1]));
  // Equal neighbours give 0. With logs 0, 2, 1 the offset is 1/6 of a bin towards the higher right
  // one.
  double offset = 0.5 * (l - r) / (l - 2 * c + r);
  return (static_cast<double>(peak) + offset) * sampleRate / kSpectrumFrames;
}

std::string ChordMidi(const std::vector<TestNote>& notes, int ticks,
                      const std::string& afterwards) {
  std::string events;
  for (const TestNote& note : notes) {
    events += '\0';
    events += static_cast<char>(0xC0 | note.channel);
    events += static_cast<char>(note.program);
  }
  for (const TestNote& note : notes) {
    events += '\0';
    events += static_cast<char>(0x90 | note.channel);
    events += static_cast<char>(note.key);
    events += static_cast<char>(100);
  }
  for (size_t i = 0; i < notes.size(); ++i) {
    // The delta before the first note-off, as a variable-length number.
    int delta = i == 0 ? ticks : 0;
    // Two bytes carry a delta of up to 16383 ticks: 192 becomes 81 40. The later note-offs have
    // delta 0, so all notes end together.
    if (delta >= 128) events += static_cast<char>(0x80 | (delta >> 7));
    events += static_cast<char>(delta & 0x7F);
    events += static_cast<char>(0x80 | notes[i].channel);
    events += static_cast<char>(notes[i].key);
    events += static_cast<char>(0);
  }
  // The length is given because the end-of-track event contains zero bytes, at which a plain C
  // string would stop.
  events += afterwards + std::string("\0\xFF\x2F\0", 4);
  std::string smf = "MThd";
  Put(smf, 6, 4);
  Put(smf, 0, 2);
  Put(smf, 1, 2);
  Put(smf, 96, 2);
  smf += "MTrk";
  Put(smf, static_cast<uint32_t>(events.size()), 4);
  return smf + events;
}

}  // namespace vortan::test
