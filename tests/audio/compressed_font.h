#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vortan::test {

// RIFF chunks as sound fonts hold them: a chunk (padded to an even size),
// and a LIST of sub-chunks (id, data).
using SubChunks = std::vector<std::pair<std::string, std::string>>;
std::string RiffChunk(const std::string& id, const std::string& data);
std::string RiffList(const std::string& type, const SubChunks& chunks);

// One instrument of a compressed (SF3) sound font: a General MIDI program
// of bank 0 playing one sample at key 69 (A4), whose bytes are an Ogg
// Vorbis stream, or anything else for a damaged one.
struct FontInstrument {
  int program = 0;
  std::string sample;
};
std::string CompressedFont(const std::vector<FontInstrument>& instruments);

// An Ogg Vorbis stream of a mono sine tone at 44.1 kHz.
std::string OggVorbisTone(double hertz, double seconds);

}  // namespace vortan::test
