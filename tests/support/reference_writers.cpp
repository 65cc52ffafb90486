/*
 * Lets tests write single pieces of the results. Each writer function builds its piece in a string
 * with an Append function of the output code and hands it to the file in one call.
 */
#include "tests/support/reference_writers.h"

#include <string>

#include "output/midi_writer.h"
#include "output/slg_writer.h"

namespace vortan::test {

std::vector<uint8_t> EncodeVarLen(uint32_t value) {
  value &= 0x0FFFFFFF;
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(value & 0x7F)};
  // Groups are taken from the low end and put in front: 200 (0xC8) gives 0x48, then 0x81 before
  // it. Zero keeps its single byte 0.
  for (value >>= 7; value != 0; value >>= 7)
    bytes.insert(bytes.begin(), static_cast<uint8_t>((value & 0x7F) | 0x80));
  return bytes;
}

void WriteMidiHeader(BinaryFile& file, uint16_t trackCount) {
  std::string header;
  AppendMidiHeader(trackCount, header);
  file.Write(header);
}

void WriteMidi(const Track& track, int32_t startTime, BinaryFile& file) {
  std::string chunk;
  AppendMidiChunk(track, startTime, chunk);
  file.Write(chunk);
}

void WriteSlgHeader(TextFile& file) {
  std::string header;
  AppendSlgHeader(header);
  file.Write(header);
}

void WriteText(const Track& track, int32_t startTime, TextFile& file) {
  std::string text;
  AppendTrackText(track, startTime, text);
  file.Write(text);
}

}  // namespace vortan::test
