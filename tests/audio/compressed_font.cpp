/*
 * Builds sound fonts and Ogg Vorbis tones in memory, so that tests need no binary files.
 * Everything is a byte string, nested from the inside out: records are joined into sub-chunks,
 * those into lists, and the lists into one RIFF chunk. A tone goes through libsndfile and a
 * temporary file, and its bytes can then serve as an instrument's sample.
 */
#include "tests/audio/compressed_font.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace vortan::test {
namespace {

// Little-endian bytes of a number.
std::string Bytes(uint32_t value, int count) {
  // Takes a count from 1 to 4, since a shift by 32 bits is undefined. Bytes(44100, 4), or 0xAC44,
  // gives 44 AC 00 00.
  std::string bytes(static_cast<size_t>(count), '\0');
  for (int i = 0; i < count; ++i)
    bytes[static_cast<size_t>(i)] =
        static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

// Fills a fixed field of 20 bytes. The text must not be longer, or the unsigned subtraction wraps
// round.
std::string Name(const std::string& text) {
  return text + std::string(20 - text.size(), '\0');
}

}  // namespace

std::string RiffChunk(const std::string& id, const std::string& data) {
  // The size leaves out the padding: 3 bytes of data are stored as 12 bytes, with a size of 3.
  return id + Bytes(static_cast<uint32_t>(data.size()), 4) + data +
         (data.size() % 2 ? std::string(1, '\0') : "");
}

std::string RiffList(const std::string& type, const SubChunks& chunks) {
  std::string list = type;
  for (const auto& [id, data] : chunks) list += RiffChunk(id, data);
  return RiffChunk("LIST", list);
}

std::string CompressedFont(const std::vector<FontInstrument>& instruments) {
  const auto count = static_cast<uint32_t>(instruments.size());
  const std::string terminal(4, '\0');
  const std::string noModulator(10, '\0');
  // Preset i plays instrument i, which plays sample i: one zone each, of
  // one generator.
  std::string presets, bags, presetGenerators, names, instrumentGenerators,
      samples, sampleData;
  for (uint32_t i = 0; i < count; ++i) {
    const FontInstrument& instrument = instruments[i];
    const std::string name = "Tone" + std::to_string(i);
    presets += Name(name) +
               Bytes(static_cast<uint32_t>(instrument.program), 2) +
               Bytes(0, 2) + Bytes(i, 2) + std::string(12, '\0');
    // Serves presets and instruments alike, as zone i of both starts at generator i and has no
    // modulators.
    bags += Bytes(i, 2) + Bytes(0, 2);
    presetGenerators += Bytes(41, 2) + Bytes(i, 2);
    names += Name(name) + Bytes(i, 2);
    instrumentGenerators += Bytes(53, 2) + Bytes(i, 2);
    // Offsets are bytes into the joined streams, not sample frames: after a stream of 4096 bytes
    // the next one starts at 4096.
    const auto start = static_cast<uint32_t>(sampleData.size());
    sampleData += instrument.sample;
    const uint32_t kCompressedMono = 0x11;
    samples += Name(name) + Bytes(start, 4) +
               Bytes(static_cast<uint32_t>(sampleData.size()), 4) +
               Bytes(0, 4) + Bytes(0, 4) + Bytes(44100, 4) + Bytes(69, 1) +
               Bytes(0, 1) + Bytes(0, 2) + Bytes(kCompressedMono, 2);
  }
  // An item's range ends where the next record's begins, so each table needs a closing record. Two
  // instruments give bags 0, 1 and 2.
  presets += Name("EOP") + Bytes(0, 2) + Bytes(0, 2) + Bytes(count, 2) +
             std::string(12, '\0');
  bags += Bytes(count, 2) + Bytes(0, 2);
  names += Name("EOI") + Bytes(count, 2);
  samples += Name("EOS") + std::string(26, '\0');
  return RiffChunk(
      "RIFF", "sfbk" +
                  RiffList("INFO", {{"ifil", Bytes(3, 2) + Bytes(0, 2)},
                                    {"isng", std::string("EMU8000\0", 8)},
                                    {"INAM", std::string("Tones\0", 6)}}) +
                  RiffList("sdta", {{"smpl", sampleData}}) +
                  RiffList("pdta", {{"phdr", presets},
                                    {"pbag", bags},
                                    {"pmod", noModulator},
                                    {"pgen", presetGenerators + terminal},
                                    {"inst", names},
                                    {"ibag", bags},
                                    {"imod", noModulator},
                                    {"igen", instrumentGenerators + terminal},
                                    {"shdr", samples}}));
}

std::string OggVorbisTone(double hertz, double seconds) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(),
                                                       std::fclose);
  if (!file) throw std::runtime_error("no temporary file");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // The last argument leaves the descriptor open on sf_close, because the FILE still owns it and
  // is read afterwards.
  SNDFILE* sound = sf_open_fd(fileno(file.get()), SFM_WRITE, &info, 0);
  if (!sound) throw std::runtime_error(sf_strerror(nullptr));
  std::vector<float> tone(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hertz *
                                                 static_cast<double>(i) /
                                                 info.samplerate));
  sf_writef_float(sound, tone.data(), static_cast<sf_count_t>(tone.size()));
  // Closing writes out the encoder's last pages, so it has to come before the bytes are read.
  sf_close(sound);
  std::string bytes;
  std::rewind(file.get());
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
    bytes.append(buffer, n);
  return bytes;
}

}  // namespace vortan::test
