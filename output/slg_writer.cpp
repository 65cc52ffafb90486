#include "output/slg_writer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "track/chord_mapping.h"

namespace vortan {
namespace {

// text right-aligned in a field of width characters; longer text is whole.
void PutField(std::string& line, std::string_view text, size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line.append(text);
}

void PutNumber(std::string& line, int64_t value, size_t width) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  PutField(line, std::string_view(digits, end - digits), width);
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

// The line of one element at absolute time t; false for elements without
// a line.
bool FormatLine(const TrackEvent& e, int32_t t, std::string& line) {
  line.clear();
  if (e.kind == EventKind::kTrackNumber) {
    line = "@Mtrk ";
    PutNumber(line, static_cast<const TrackNumberEvent&>(e).number, 2);
    return true;
  }
  PutNumber(line, t, 8);
  switch (e.kind) {
    case EventKind::kChannel:
      line += " @CH ";
      PutNumber(line, static_cast<const ChannelEvent&>(e).channel, 10);
      return true;
    case EventKind::kTimeSignature: {
      auto& s = static_cast<const TimeSignatureEvent&>(e);
      line += " @BEAT  " + std::to_string(s.numerator) + "/" +
              std::to_string(Denominator(s.denominatorPower));
      return true;
    }
    case EventKind::kTempo:
      line += " @TEMPO ";
      PutNumber(line,
                BeatsPerMinute(
                    static_cast<const TempoEvent&>(e).microsecondsPerQuarter),
                5);
      return true;
    case EventKind::kText:
      line += " @TXT ";
      line += static_cast<const TextEvent&>(e).text;
      return true;
    case EventKind::kNote: {
      auto& n = static_cast<const NoteEvent&>(e);
      PutField(line, NoteName(n.note), 5);
      PutNumber(line, n.velocity, 10);
      PutNumber(line, n.duration, 10);
      return true;
    }
    case EventKind::kControl: {
      auto& c = static_cast<const ControlEvent&>(e);
      PutField(line, "CONT", 5);
      PutNumber(line, c.controller, 10);
      PutNumber(line, c.value, 10);
      return true;
    }
    case EventKind::kProgram:
      PutField(line, "PROG", 5);
      PutNumber(line, static_cast<const ProgramEvent&>(e).program, 10);
      return true;
    case EventKind::kPitchBend: {
      // The signed 14-bit bend, 0 at the centre value 0x4000.
      int bend = (static_cast<const PitchBendEvent&>(e).value - 16384) / 2;
      PutField(line, "~", 5);
      PutNumber(line, bend, 10);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void WriteSlgHeader(TextFile& file) {
  for (const char* line : {"%MIDIFILE ABSOLUTE FORM", "@MThd", "@FORMAT 1",
                           "@TIMEBASE 96", "@END"}) {
    file.WriteLine(line);
  }
}

void WriteText(const Track& track, int32_t startTime, TextFile& file) {
  std::string line;
  int32_t t = startTime;
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next) {
    t += e->delta;
    if (FormatLine(*e, t, line)) file.WriteLine(line);
  }
  file.WriteLine("@END");
  file.WriteLine("");
}

}  // namespace vortan
