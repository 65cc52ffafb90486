#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "output/byte_sink.h"
#include "output/slg_writer.h"
#include "track/chord.h"
#include "track/track_event.h"

namespace vortan {

// The names of all 256 note numbers (pitch class and octave, "C-1" for 0),
// each right-aligned in 5 characters.
constexpr std::array<std::array<char, 5>, 256> NoteFieldTable() {
  std::array<std::array<char, 5>, 256> fields{};
  for (int n = 0; n < 256; ++n) {
    std::array<char, 5>& field = fields[static_cast<size_t>(n)];
    field.fill(' ');
    std::string_view pitch = kPitchClassNames[static_cast<size_t>(n % 12)];
    int octave = n / 12 - 1;  // -1 to 20
    char digits[3] = {};
    size_t count = 0;
    if (octave < 0) digits[count++] = '-';
    if (octave >= 10) digits[count++] = static_cast<char>('0' + octave / 10);
    digits[count++] = static_cast<char>('0' + (octave < 0 ? 1 : octave % 10));
    size_t at = 5 - pitch.size() - count;
    for (char c : pitch) field[at++] = c;
    for (size_t i = 0; i < count; ++i) field[at++] = digits[i];
  }
  return fields;
}
inline constexpr std::array<std::array<char, 5>, 256> kNoteFields =
    NoteFieldTable();

// One track's block of the SLG text form encoded into a sink as a walk over
// the track's list hands it the elements: a line per element with its
// absolute time, then "@END" and an empty line. Inline, so that a walk
// writing several forms at once keeps it in its loop.
class TextBlockEncoder {
 public:
  // The block starts at the sink's end; startTime is the time before the
  // first element. With a maxLineLength, the block passes through a line
  // buffer of that many characters (see AppendTrackText).
  TextBlockEncoder(ByteSink& out, int32_t startTime, size_t maxLineLength)
      : out_(out),
        time_(static_cast<uint32_t>(startTime)),
        maxLineLength_(maxLineLength) {}

  // The next element of the list: its delta counts whether or not it has a
  // line. 32-bit time arithmetic, wrapping as the deltas add up.
  void Add(const TrackEvent& e) {
    time_ += static_cast<uint32_t>(e.delta);
    char* line = out_.Room(kLineRoom);
    char* end = FormatLine(e, static_cast<int32_t>(time_), line);
    if (end == nullptr) return;
    end = Put(end, "\r\n");
    if (maxLineLength_ != kNoLineLimit && e.kind == EventKind::kText)
      end = CutTextLine(out_, line, end, maxLineLength_);
    out_.Advance(end);
  }

  void Finish() { out_.Advance(Put(out_.Room(kLineRoom), "@END\r\n\r\n")); }

 private:
  // Room for the longest line: a time and three fields of 11 characters at
  // most, or a time, " @TXT " and a text of 255 characters; with the line
  // end, and 16 bytes a field may fill beyond what it keeps.
  static constexpr size_t kLineRoom = 11 + 6 + 255 + 2 + 16;

  // A text of fixed size.
  template <size_t N>
  static char* Put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
  }

  static char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }

  // value right-aligned in a field of width characters (at most 10); a
  // longer value is written whole. Writes up to 16 bytes from at whatever it
  // keeps.
  static char* PutNumber(char* at, int32_t value, size_t width) {
    // kFieldLimit[w]: the first value too wide for w characters (none fits
    // in 0).
    static constexpr uint32_t kFieldLimit[] = {
        0,      10,      100,      1000,      10000,
        100000, 1000000, 10000000, 100000000, 1000000000};
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233"
        "34353637383940414243444546474849505152535455565758596061626364656667"
        "6869707172737475767778798081828384858687888990919293949596979899";
    auto rest = static_cast<uint32_t>(value);
    if (value < 0 || (width < 10 && rest >= kFieldLimit[width]))
      return PutWideNumber(at, value, width);
    static constexpr char kSpaces[16] = {' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' '};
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

  // The general case of PutNumber: negative or wider than the field.
  static char* PutWideNumber(char* at, int32_t value, size_t width);

  // The name of the note right-aligned in 5 characters, from a table the
  // compiler makes.
  static char* PutNoteField(char* at, uint8_t note) {
    std::memcpy(at, kNoteFields[note].data(), 5);
    return at + 5;
  }

  // The tempo back in beats per minute, rounded half away from zero, 8 bits.
  static int BeatsPerMinute(int32_t microsecondsPerQuarter);

  static int Denominator(uint8_t power) {
    return power < 8 ? static_cast<uint8_t>(1u << power) : 0;
  }

  // The line of one element at absolute time t from at, up to its line end;
  // null for elements without a line.
  static char* FormatLine(const TrackEvent& e, int32_t t, char* at) {
    switch (e.kind) {
      case EventKind::kTrackNumber:
        at = Put(at, "@Mtrk ");
        return PutNumber(at, static_cast<const TrackNumberEvent&>(e).number, 2);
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

  // The text line from line to end (its line end included) as a line
  // buffer of maxLength characters passes it on, in its place in the block.
  static char* CutTextLine(ByteSink& block, char* line, char* end,
                           size_t maxLength);

  ByteSink& out_;
  uint32_t time_;
  size_t maxLineLength_;
};

}  // namespace vortan
