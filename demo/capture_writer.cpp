#include "demo/capture_writer.h"

#include <fstream>
#include <stdexcept>

namespace demo {
namespace {

constexpr uint8_t kDataBlockTag = 4;
constexpr uint8_t kEndOfBlocks = 0;
constexpr size_t kPayloadSize = 256;
constexpr size_t kBlockFieldSize = 10;

void AppendBlocks(Bytes& capture, const Bytes& payload, uint8_t kindLetter) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (size_t start = 0; start < payload.size(); start += kPayloadSize) {
    capture.push_back(kDataBlockTag);
    capture.push_back(0);
    // The ten-byte field of every block ends with the kind letter; in an
    // all-pattern capture the first block's field is the end of the header.
    capture.insert(capture.end(), kBlockFieldSize - 1, 0);
    capture.push_back(kindLetter);
    for (size_t i = start; i < start + kPayloadSize; ++i) {
      uint8_t byte = i < payload.size() ? payload[i] : 0;
      capture.push_back(kDigits[byte >> 4]);
      capture.push_back(kDigits[byte & 15]);
    }
    capture.push_back('\r');
  }
  capture.push_back(kEndOfBlocks);
}

}  // namespace

Bytes AllPatternCapture(const Bytes& patternDump) {
  Bytes capture(4, 0);
  AppendBlocks(capture, patternDump, 'P');
  return capture;
}

Bytes SongCapture(const SongHeaderBytes& songHeader, const Bytes& songImage) {
  Bytes capture(15, 0);
  capture.push_back('Q');
  capture.insert(capture.end(), songHeader.begin(), songHeader.end());
  capture.insert(capture.end(), 6, 0);
  AppendBlocks(capture, songImage, 'Q');
  return capture;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace demo
