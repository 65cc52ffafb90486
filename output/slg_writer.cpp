#include "output/slg_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "io/text_lines.h"
#include "output/memory_sink.h"
#include "track/chord_mapping.h"

namespace vortan {
namespace {

// Room for the longest line: a time and three fields of 11 characters at
// most, or a time, " @TXT " and a text of 255 characters; with the line
// end, and 16 bytes a field may fill beyond what it keeps.
constexpr size_t kLineRoom = 11 + 6 + 255 + 2 + 16;

// A text of fixed size.
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The general case of PutNumber: negative or wider than the field.
char* PutWideNumber(char* at, int32_t value, size_t width) {
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  auto size = static_cast<size_t>(end - digits);
  if (size < width) {
    std::memset(at, ' ', width - size);
    at += width - size;
  }
  return Put(at, std::string_view(digits, size));
}

// value right-aligned in a field of width characters (at most 10); a longer
// value is written whole. Writes up to 16 bytes from at whatever it keeps.
inline char* PutNumber(char* at, int32_t value, size_t width) {
  static constexpr uint32_t kFieldLimit[] = {
      0,      10,      100,      1000,      10000,
      100000, 1000000, 10000000, 100000000, 1000000000};
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233"
      "34353637383940414243444546474849505152535455565758596061626364656667"
      "6869707172737475767778798081828384858687888990919293949596979899";
  // kFieldLimit[w]: the first value too wide for w characters (none fits
  // in 0).
  auto rest = static_cast<uint32_t>(value);
  if (value < 0 || (width < 10 && rest >= kFieldLimit[width]))
    return PutWideNumber(at, value, width);
  static constexpr char kSpaces[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(at, kSpaces, sizeof kSpaces);
  char* digit = at + width;
  while (rest >= 100) {
    digit -= 2;
    std::memcpy(digit, kPairs + 2 * (rest % 100), 2);
    rest /= 100;
  }
  if (rest >= 10) {
    digit -= 2;
    std::memcpy(digit, kPairs + 2 * rest, 2);
  } else {
    *--digit = static_cast<char>('0' + rest);
  }
  return at + width;
}

// The names of all 256 note numbers right-aligned in 5 characters, made
// once.
char* PutNoteField(char* at, uint8_t note) {
  using Field = std::array<char, 5>;
  static const std::array<Field, 256> fields = [] {
    std::array<Field, 256> made;
    for (int n = 0; n < 256; ++n) {
      std::string name = NoteName(static_cast<uint8_t>(n));  // 2 to 4 chars
      name.insert(0, 5 - name.size(), ' ');
      std::memcpy(made[n].data(), name.data(), 5);
    }
    return made;
  }();
  std::memcpy(at, fields[note].data(), 5);
  return at + 5;
}

// The tempo back in beats per minute, rounded half away from zero, 8 bits.
int BeatsPerMinute(int32_t microsecondsPerQuarter) {
  if (microsecondsPerQuarter == 0) return 0;
  long long bpm = std::llround(60000000.0 / microsecondsPerQuarter);
  return static_cast<uint8_t>(bpm);
}

int Denominator(uint8_t power) {
  return power < 8 ? static_cast<uint8_t>(1u << power) : 0;
}

// The line of one element at absolute time t from at, up to its line end;
// null for elements without a line.
char* FormatLine(const TrackEvent& e, int32_t t, char* at) {
  if (e.kind == EventKind::kTrackNumber) {
    at = Put(at, "@Mtrk ");
    return PutNumber(at, static_cast<const TrackNumberEvent&>(e).number, 2);
  }
  switch (e.kind) {
    case EventKind::kChannel:
      at = Put(PutNumber(at, t, 8), " @CH ");
      return PutNumber(at, static_cast<const ChannelEvent&>(e).channel, 10);
    case EventKind::kTimeSignature: {
      auto& s = static_cast<const TimeSignatureEvent&>(e);
      at = Put(PutNumber(at, t, 8), " @BEAT  ");
      at = Put(PutNumber(at, s.numerator, 0), "/");
      return PutNumber(at, Denominator(s.denominatorPower), 0);
    }
    case EventKind::kTempo:
      at = Put(PutNumber(at, t, 8), " @TEMPO ");
      return PutNumber(
          at,
          BeatsPerMinute(
              static_cast<const TempoEvent&>(e).microsecondsPerQuarter),
          5);
    case EventKind::kText:
      at = Put(PutNumber(at, t, 8), " @TXT ");
      return Put(at, static_cast<const TextEvent&>(e).text);
    case EventKind::kNote: {
      auto& n = static_cast<const NoteEvent&>(e);
      at = PutNoteField(PutNumber(at, t, 8), n.note);
      return PutNumber(PutNumber(at, n.velocity, 10), n.duration, 10);
    }
    case EventKind::kControl: {
      auto& c = static_cast<const ControlEvent&>(e);
      at = Put(PutNumber(at, t, 8), " CONT");
      return PutNumber(PutNumber(at, c.controller, 10), c.value, 10);
    }
    case EventKind::kProgram:
      at = Put(PutNumber(at, t, 8), " PROG");
      return PutNumber(at, static_cast<const ProgramEvent&>(e).program, 10);
    case EventKind::kPitchBend: {
      // The signed 14-bit bend, 0 at the centre value 0x4000.
      int bend = (static_cast<const PitchBendEvent&>(e).value - 16384) / 2;
      at = Put(PutNumber(at, t, 8), "    ~");
      return PutNumber(at, bend, 10);
    }
    default:
      return nullptr;
  }
}

// The text line from line to end (its line end included) as a line buffer
// of maxLength characters passes it on, in its place in the block.
char* CutTextLine(ByteSink& block, char* line, char* end, size_t maxLength) {
  std::string cut;
  AppendLinesCut(std::string_view(line, static_cast<size_t>(end - line)),
                 maxLength, cut);
  block.Advance(line);
  return Put(block.Room(cut.size()), cut);
}

}  // namespace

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
  // 32-bit time arithmetic, wrapping as the list's deltas add up.
  auto t = static_cast<uint32_t>(startTime);
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next) {
    t += static_cast<uint32_t>(e->delta);
    char* line = block.Room(kLineRoom);
    char* end = FormatLine(*e, static_cast<int32_t>(t), line);
    if (end == nullptr) continue;
    end = Put(end, "\r\n");
    if (maxLineLength != kNoLineLimit && e->kind == EventKind::kText)
      end = CutTextLine(block, line, end, maxLineLength);
    block.Advance(end);
  }
  block.Advance(Put(block.Room(kLineRoom), "@END\r\n\r\n"));
}

}  // namespace vortan
