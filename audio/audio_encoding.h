#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

struct sf_private_tag;

namespace vortan::audio {

enum class AudioFormat { kWav, kFlac, kOgg, kMp3 };

// The format named "wav", "flac", "ogg" or "mp3" (in any case); nullopt for
// another name.
std::optional<AudioFormat> AudioFormatNamed(std::string_view name);
// The file extension of a format, with its dot, in capitals: ".WAV".
std::string AudioExtension(AudioFormat format);

// Where an encoder's bytes go: a file it may seek in and read back (an
// encoder finishes its header last). Failures are thrown.
class EncodedOutput {
 public:
  virtual ~EncodedOutput() = default;
  virtual void Write(const uint8_t* data, size_t size) = 0;
  virtual size_t Read(uint8_t* data, size_t size) = 0;
  virtual void Seek(int64_t position) = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Size() = 0;
};

// Encodes stereo at 44.1 kHz into output as it comes: WAV and FLAC hold
// 16-bit samples, Ogg Vorbis and MP3 are compressed. Samples beyond full
// scale are clipped. Throws AudioError when the encoder refuses, and what
// output throws.
class AudioEncoder {
 public:
  AudioEncoder(AudioFormat format, EncodedOutput& output);
  ~AudioEncoder();
  AudioEncoder(const AudioEncoder&) = delete;
  AudioEncoder& operator=(const AudioEncoder&) = delete;

  // frames of interleaved stereo, full scale 1.
  void Write(const float* samples, size_t frames);
  // Completes the file.
  void Finish();

  // What libsndfile's callbacks need to reach.
  struct Io {
    EncodedOutput* output;
    std::exception_ptr failure;
  };

 private:
  void RethrowFailure();

  Io io_;
  sf_private_tag* file_ = nullptr;  // libsndfile's SNDFILE
};

}  // namespace vortan::audio
