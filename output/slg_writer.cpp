#include "output/slg_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "track/chord_mapping.h"

namespace vortan {
namespace {

// The text of a track block, handed to the file in pieces of about this size.
constexpr size_t kPieceSize = 64 * 1024;

// One line of the text form: fixed-width fields built in place, then the
// text of a text event, referred to.
class SlgLine {
 public:
  void Clear() {
    size_ = 0;
    text_ = {};
  }

  // A short text: a keyword or a note name.
  void Put(std::string_view text) {
    for (char c : text) fields_[size_++] = c;
  }

  // text right-aligned in a field of width characters; longer text is whole.
  void PutField(std::string_view text, size_t width) {
    for (size_t i = text.size(); i < width; ++i) fields_[size_++] = ' ';
    Put(text);
  }

  void PutNumber(int32_t value, size_t width) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    PutField(std::string_view(digits, static_cast<size_t>(end - digits)),
             width);
  }

  void SetText(std::string_view text) { text_ = text; }

  std::string_view fields() const { return {fields_, size_}; }
  std::string_view text() const { return text_; }

 private:
  // The longest fields: a note or control line, the time and three fields
  // of which two may hold 11 characters, 38 in all.
  char fields_[64];
  size_t size_ = 0;
  std::string_view text_;
};

// The lines of a block, written out in large pieces.
class BlockText {
 public:
  explicit BlockText(TextFile& file) : file_(file) {
    text_.reserve(kPieceSize + 512);
  }

  void PutLine(std::string_view line) {
    text_.append(line);
    EndLine();
  }

  void PutLine(const SlgLine& line) {
    text_.append(line.fields());
    text_.append(line.text());
    EndLine();
  }

  void Flush() {
    file_.Write(text_);
    text_.clear();
  }

 private:
  void EndLine() {
    text_.append("\r\n");
    if (text_.size() >= kPieceSize) Flush();
  }

  TextFile& file_;
  std::string text_;
};

// The names of all 256 note numbers, made once.
std::string_view CachedNoteName(uint8_t note) {
  static const std::array<std::string, 256> names = [] {
    std::array<std::string, 256> made;
    for (int n = 0; n < 256; ++n) made[n] = NoteName(static_cast<uint8_t>(n));
    return made;
  }();
  return names[note];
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
bool FormatLine(const TrackEvent& e, int32_t t, SlgLine& line) {
  line.Clear();
  if (e.kind == EventKind::kTrackNumber) {
    line.Put("@Mtrk ");
    line.PutNumber(static_cast<const TrackNumberEvent&>(e).number, 2);
    return true;
  }
  line.PutNumber(t, 8);
  switch (e.kind) {
    case EventKind::kChannel:
      line.Put(" @CH ");
      line.PutNumber(static_cast<const ChannelEvent&>(e).channel, 10);
      return true;
    case EventKind::kTimeSignature: {
      auto& s = static_cast<const TimeSignatureEvent&>(e);
      line.Put(" @BEAT  ");
      line.PutNumber(s.numerator, 0);
      line.Put("/");
      line.PutNumber(Denominator(s.denominatorPower), 0);
      return true;
    }
    case EventKind::kTempo:
      line.Put(" @TEMPO ");
      line.PutNumber(
          BeatsPerMinute(
              static_cast<const TempoEvent&>(e).microsecondsPerQuarter),
          5);
      return true;
    case EventKind::kText:
      line.Put(" @TXT ");
      line.SetText(static_cast<const TextEvent&>(e).text);
      return true;
    case EventKind::kNote: {
      auto& n = static_cast<const NoteEvent&>(e);
      line.PutField(CachedNoteName(n.note), 5);
      line.PutNumber(n.velocity, 10);
      line.PutNumber(n.duration, 10);
      return true;
    }
    case EventKind::kControl: {
      auto& c = static_cast<const ControlEvent&>(e);
      line.PutField("CONT", 5);
      line.PutNumber(c.controller, 10);
      line.PutNumber(c.value, 10);
      return true;
    }
    case EventKind::kProgram:
      line.PutField("PROG", 5);
      line.PutNumber(static_cast<const ProgramEvent&>(e).program, 10);
      return true;
    case EventKind::kPitchBend: {
      // The signed 14-bit bend, 0 at the centre value 0x4000.
      int bend = (static_cast<const PitchBendEvent&>(e).value - 16384) / 2;
      line.PutField("~", 5);
      line.PutNumber(bend, 10);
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
  BlockText out(file);
  SlgLine line;
  int32_t t = startTime;
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next) {
    t += e->delta;
    if (FormatLine(*e, t, line)) out.PutLine(line);
  }
  out.PutLine("@END");
  out.PutLine("");
  out.Flush();
}

}  // namespace vortan
