/*
 * Holds the SLG header, the walk that feeds a track to a TextBlockEncoder, and the encoder's less
 * common steps: wide or negative numbers, tempo conversion and cut text lines. The string forms go
 * through a MemorySink.
 */
#include "output/slg_writer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "io/text_lines.h"
#include "output/memory_sink.h"
#include "output/text_block_encoder.h"

namespace vortan {

char* TextBlockEncoder::PutWideNumber(char* at, int32_t value, size_t width) {
  // 12 characters hold the longest value, -2147483648, which takes 11.
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  auto size = static_cast<size_t>(end - digits);
  if (size < width) {
    std::memset(at, ' ', width - size);
    at += width - size;
  }
  return Put(at, std::string_view(digits, size));
}

int TextBlockEncoder::BeatsPerMinute(int32_t microsecondsPerQuarter) {
  if (microsecondsPerQuarter == 0) return 0;
  // 500000 gives 120. Only the low 8 bits are kept below, so 200000, which is 300 beats, comes out
  // as 44.
  long long bpm = std::llround(60000000.0 / microsecondsPerQuarter);
  return static_cast<uint8_t>(bpm);
}

char* TextBlockEncoder::CutTextLine(ByteSink& block, char* line, char* end,
                                    size_t maxLength) {
  std::string cut;
  AppendLinesCut(std::string_view(line, static_cast<size_t>(end - line)),
                 maxLength, cut);
  // Takes the sink's end back to the start of the line, so that the cut text replaces it. The text
  // is already copied to cut, since Room() may move the block that line points into.
  block.Advance(line);
  return Put(block.Room(cut.size()), cut);
}

void AppendSlgHeader(ByteSink& out) {
  out.Put(
      "%MIDIFILE ABSOLUTE FORM\r\n"
      "@MThd\r\n"
      "@FORMAT 1\r\n"
      "@TIMEBASE 96\r\n"
      "@END\r\n");
}

void AppendSlgHeader(std::string& out) {
  MemorySink header;
  AppendSlgHeader(header);
  out += header.view();
}

void AppendTrackText(const Track& track, int32_t startTime, std::string& out,
                     size_t maxLineLength) {
  MemorySink block;
  AppendTrackText(track, startTime, block, maxLineLength);
  out += block.view();
}

void AppendTrackText(const Track& track, int32_t startTime, ByteSink& block,
                     size_t maxLineLength) {
  TextBlockEncoder text(block, startTime, maxLineLength);
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next)
    text.Add(*e);
  text.Finish();
}

}  // namespace vortan
