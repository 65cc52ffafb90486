/*
 * Encodes interleaved stereo float samples through libsndfile, which delivers the encoded bytes to
 * an EncodedOutput by way of five callbacks. The constructor opens the encoder, Write feeds it and
 * Finish closes it and reports errors; the destructor closes it if Finish was not reached. The
 * callbacks and the encoder share the Io record, where an exception from the output waits. After
 * opening, writing and closing, that exception is checked before libsndfile's own status, so the
 * caller sees the original cause.
 */
#include "audio/audio_encoding.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "audio/audio_error.h"
#include "audio/play_settings.h"

namespace vortan::audio {
namespace {

// Written in pieces: the Vorbis encoder takes its working space for a write
// on the stack.
constexpr size_t kFramesPerWrite = 4096;

struct FormatEntry {
  const char* name;
  AudioFormat format;
  int sndfileFormat;
};

const std::array<FormatEntry, 4> kFormats = {{
    {"wav", AudioFormat::kWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", AudioFormat::kFlac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", AudioFormat::kOgg, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"mp3", AudioFormat::kMp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
}};

// The search result is dereferenced unchecked, so every AudioFormat passed in needs a row in
// kFormats.
const FormatEntry& EntryOf(AudioFormat format) {
  return *std::find_if(
      kFormats.begin(), kFormats.end(),
      [&](const FormatEntry& e) { return e.format == format; });
}

// libsndfile's virtual I/O on an EncodedOutput. A failure of the output
// cannot pass through libsndfile's C code: it is kept, reported to
// libsndfile as a short count, and thrown again once libsndfile returns.
template <class Operation>
sf_count_t Guarded(void* data, sf_count_t onFailure, Operation operation) {
  auto* io = static_cast<AudioEncoder::Io*>(data);
  // After a first failure the output is left alone until the exception has been rethrown, so a
  // later one cannot replace it.
  if (io->failure) return onFailure;
  try {
    return operation(*io->output);
  } catch (...) {
    io->failure = std::current_exception();
    return onFailure;
  }
}

sf_count_t Length(void* data) {
  return Guarded(data, -1, [](EncodedOutput& out) { return out.Size(); });
}

sf_count_t Seek(sf_count_t offset, int whence, void* data) {
  return Guarded(data, -1, [&](EncodedOutput& out) -> sf_count_t {
    sf_count_t base = whence == SEEK_CUR   ? out.Position()
                      : whence == SEEK_END ? out.Size()
                                           : 0;
    // A target before the start is refused without touching the output: SEEK_END with offset -10
    // on 4 bytes gives -6, hence -1.
    if (base + offset < 0) return -1;
    out.Seek(base + offset);
    return base + offset;
  });
}

sf_count_t Read(void* target, sf_count_t count, void* data) {
  return Guarded(data, 0, [&](EncodedOutput& out) {
    return static_cast<sf_count_t>(
        out.Read(static_cast<uint8_t*>(target), static_cast<size_t>(count)));
  });
}

sf_count_t Write(const void* source, sf_count_t count, void* data) {
  return Guarded(data, 0, [&](EncodedOutput& out) {
    out.Write(static_cast<const uint8_t*>(source), static_cast<size_t>(count));
    return count;
  });
}

sf_count_t Tell(void* data) {
  return Guarded(data, -1, [](EncodedOutput& out) { return out.Position(); });
}

SF_VIRTUAL_IO kVirtualIo{Length, Seek, Read, Write, Tell};

}  // namespace

std::optional<AudioFormat> AudioFormatNamed(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FormatEntry& entry : kFormats)
    if (lower == entry.name) return entry.format;
  return std::nullopt;
}

std::string AudioExtension(AudioFormat format) {
  std::string extension = ".";
  for (const char* c = EntryOf(format).name; *c; ++c)
    extension +=
        static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return extension;
}

AudioEncoder::AudioEncoder(AudioFormat format, EncodedOutput& output)
    : io_{&output, nullptr} {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = EntryOf(format).sndfileFormat;
  // libsndfile keeps the pointer to io_ for its callbacks, so this object must stay at its address
  // while the file is open.
  file_ = sf_open_virtual(&kVirtualIo, SFM_WRITE, &info, &io_);
  // The destructor does not run when a constructor throws, so the handle has to be closed here
  // before the rethrow.
  if (io_.failure && file_) {
    sf_close(file_);
    file_ = nullptr;
  }
  RethrowFailure();
  if (!file_)
    throw AudioError(std::string("the audio encoder refuses: ") +
                     sf_strerror(nullptr));
  // Without clipping, samples beyond full scale would wrap around when converted to 16-bit
  // integers.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioEncoder::~AudioEncoder() {
  // A failure during this close goes unreported; only Finish passes one on.
  if (file_) sf_close(file_);
}

void AudioEncoder::Write(const float* samples, size_t frames) {
  // 10000 frames go out as 4096, 4096 and 1808; a frame is two floats, hence the offset 2 * done.
  for (size_t done = 0; done < frames;) {
    sf_count_t piece =
        static_cast<sf_count_t>(std::min(kFramesPerWrite, frames - done));
    sf_count_t written = sf_writef_float(file_, samples + 2 * done, piece);
    RethrowFailure();
    if (written != piece)
      throw AudioError(std::string("the audio encoder failed: ") +
                       sf_strerror(file_));
    done += static_cast<size_t>(piece);
  }
}

void AudioEncoder::Finish() {
  int status = sf_close(file_);
  // Cleared before anything below can throw, so that the destructor does not close the handle a
  // second time.
  file_ = nullptr;
  RethrowFailure();
  // The handle is gone by now, so the message comes from the status number.
  if (status != 0)
    throw AudioError(std::string("the audio encoder failed: ") +
                     sf_error_number(status));
}

void AudioEncoder::RethrowFailure() {
  // The exchange empties the slot, so a failure is thrown once and later callbacks reach the
  // output again.
  if (io_.failure) std::rethrow_exception(std::exchange(io_.failure, nullptr));
}

}  // namespace vortan::audio
