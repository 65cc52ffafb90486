/*
 * Turns the demo's byte vectors into whole captures through the encoder's string-based types, and
 * writes them to disk. Both capture functions start from ZeroFieldFraming in place of the
 * encoder's default field of spaces.
 */
#include "demo/capture_writer.h"

#include <fstream>
#include <stdexcept>

namespace demo {
namespace {

using vortan::encoder::BlockFraming;

BlockFraming ZeroFieldFraming() {
  BlockFraming framing;
  framing.field = std::string(10, '\0');
  return framing;
}

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

Bytes AllPatternCapture(const Bytes& patternDump) {
  vortan::encoder::PatternCapture capture;
  capture.dump = Text(patternDump);
  capture.framing = ZeroFieldFraming();
  return BytesOf(capture.Bytes());
}

Bytes SongCapture(const vortan::encoder::SongHeaderFields& songHeader,
                  const Bytes& songImage) {
  vortan::encoder::SongCapture capture;
  capture.header = songHeader;
  capture.image = Text(songImage);
  capture.framing = ZeroFieldFraming();
  // Set here because SongCapture::Bytes writes the field as given, while PatternCapture::Bytes
  // puts the kind letter in by itself.
  capture.framing.field[9] = capture.kind;
  return BytesOf(capture.Bytes());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only at that point is still seen by the
  // check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace demo
