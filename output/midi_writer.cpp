#include "output/midi_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "output/memory_sink.h"

namespace vortan {
namespace {

constexpr int kNoStatus = -1;
constexpr uint32_t kSlowestTempo = 0xFFFFFF;
constexpr size_t kChunkHeadSize = 8;

void PutBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<char>(value >> shift));
}

// A note-off still to come, at its note's end.
struct PendingNoteOff {
  int64_t time;
  uint8_t note;
};

// The most bytes one message takes: a time, FF, the type, the length and a
// text of 255 characters.
constexpr size_t kMessageRoom = 4 + 2 + 4 + 255;

// The four 7-bit groups of the value, most significant first, without
// leading zero groups; all but the last carry the bit 0x80.
char* PutVarLen(char* at, uint32_t value) {
  if (value < 0x80) {  // the common case: a single group
    *at = static_cast<char>(value);
    return at + 1;
  }
  bool started = false;
  for (int shift = 21; shift > 0; shift -= 7) {
    auto group = static_cast<uint8_t>((value >> shift) & 0x7F);
    if (group != 0 || started) {
      *at++ = static_cast<char>(group | 0x80);
      started = true;
    }
  }
  *at = static_cast<char>(value & 0x7F);
  return at + 1;
}

// One chunk encoded into out with channel and running status. Times are
// absolute; each written event carries the distance from the one before.
class ChunkEncoder {
 public:
  ChunkEncoder(ByteSink& out, int32_t startTime)
      : out_(out), start_(out_.size()), written_(-int64_t{startTime}) {
    char* at = out_.Room(kChunkHeadSize);
    std::memcpy(at, "MTrk\0\0\0\0", kChunkHeadSize);
    out_.Advance(at + kChunkHeadSize);
  }

  void SetChannel(uint8_t channel) { channel_ = channel - 1; }

  // A note with duration: its note-on now, its note-off when the walk
  // reaches its end.
  void Note(int64_t time, const NoteEvent& note) {
    ChannelMessage(time, 0x90, note.note, note.velocity);
    // The note-offs in the order a split of every note would link them: by
    // time, and at one time the later note's first (each split links its
    // note-off in front of those already linked at that time). The vector
    // holds them last first; this note is the latest so far.
    int64_t end = time + note.duration;
    auto at = noteOffs_.end();
    while (at != noteOffs_.begin() && (at - 1)->time < end) --at;
    if (at == noteOffs_.end()) {
      noteOffs_.push_back({end, note.note});
    } else {
      noteOffs_.insert(at, {end, note.note});
    }
  }

  // Writes the note-offs that a split would have linked before an element
  // at this time: those due at or before it.
  void NoteOffsUpTo(int64_t time) {
    while (!noteOffs_.empty() && noteOffs_.back().time <= time) NextNoteOff();
  }

  void ChannelMessage(int64_t time, uint8_t base, uint8_t first,
                      uint8_t second) {
    char* at = ChannelStatus(time, base);
    at[0] = static_cast<char>(first);
    at[1] = static_cast<char>(second);
    out_.Advance(at + 2);
  }

  void ChannelMessage(int64_t time, uint8_t base, uint8_t data) {
    char* at = ChannelStatus(time, base);
    at[0] = static_cast<char>(data);
    out_.Advance(at + 1);
  }

  // A meta event; the next channel message writes its status byte again.
  void Meta(int64_t time, uint8_t type, const char* data, size_t size) {
    char* at = PutTime(out_.Room(kMessageRoom), time);
    at[0] = static_cast<char>(0xFF);
    at[1] = static_cast<char>(type);
    at = PutVarLen(at + 2, static_cast<uint32_t>(size));
    std::memcpy(at, data, size);
    out_.Advance(at + size);
    lastStatus_ = kNoStatus;
  }

  // The note-offs still due, then the end of track and the chunk length.
  // Time still pending after the last written event is not written.
  void Finish() {
    while (!noteOffs_.empty()) NextNoteOff();
    static constexpr char kEndOfTrack[] = {0x00, '\xFF', 0x2F, 0x00};
    char* at = out_.Room(sizeof kEndOfTrack);
    std::memcpy(at, kEndOfTrack, sizeof kEndOfTrack);
    out_.Advance(at + sizeof kEndOfTrack);
    auto length = static_cast<uint32_t>(out_.size() - start_ - kChunkHeadSize);
    char lengthField[4];
    for (int i = 0; i < 4; ++i)
      lengthField[i] = static_cast<char>(length >> (24 - 8 * i));
    out_.Patch(start_ + 4, std::string_view(lengthField, 4));
  }

 private:
  void NextNoteOff() {
    PendingNoteOff off = noteOffs_.back();
    noteOffs_.pop_back();
    ChannelMessage(off.time, 0x90, off.note, 0);
  }

  // The time and, unless running status carries it, the status byte.
  char* ChannelStatus(int64_t time, uint8_t base) {
    char* at = PutTime(out_.Room(kMessageRoom), time);
    auto status = static_cast<uint8_t>(base + channel_);
    if (status != lastStatus_) *at++ = static_cast<char>(status);
    lastStatus_ = status;
    return at;
  }

  // The distance from the last written event, taken modulo 2^32 as 32-bit
  // arithmetic gives it.
  char* PutTime(char* at, int64_t time) {
    at = PutVarLen(at, static_cast<uint32_t>(time - written_));
    written_ = time;
    return at;
  }

  ByteSink& out_;
  int64_t start_;
  int64_t written_;  // time of the last written event
  uint8_t channel_ = 0;
  int lastStatus_ = kNoStatus;
  std::vector<PendingNoteOff> noteOffs_;  // the next one to write last
};

void EncodeElement(const TrackEvent& e, int64_t time, ChunkEncoder& chunk) {
  switch (e.kind) {
    case EventKind::kChannel:
      chunk.SetChannel(static_cast<const ChannelEvent&>(e).channel);
      break;
    case EventKind::kNote:
      chunk.Note(time, static_cast<const NoteEvent&>(e));
      break;
    case EventKind::kNoteOn: {
      auto& n = static_cast<const NoteEvent&>(e);
      chunk.ChannelMessage(time, 0x90, n.note, n.velocity);
      break;
    }
    case EventKind::kNoteOff:
      chunk.ChannelMessage(time, 0x90, static_cast<const NoteOffEvent&>(e).note,
                           0);
      break;
    case EventKind::kControl: {
      auto& c = static_cast<const ControlEvent&>(e);
      chunk.ChannelMessage(time, 0xB0, c.controller, c.value);
      break;
    }
    case EventKind::kProgram:
      chunk.ChannelMessage(time, 0xC0,
                           static_cast<const ProgramEvent&>(e).program);
      break;
    case EventKind::kPitchBend: {
      uint16_t value = static_cast<const PitchBendEvent&>(e).value;
      chunk.ChannelMessage(time, 0xE0, static_cast<uint8_t>(value & 0xFF),
                           static_cast<uint8_t>(value >> 8));
      break;
    }
    case EventKind::kText: {
      const std::string& text = static_cast<const TextEvent&>(e).text;
      chunk.Meta(time, 0x01, text.data(), text.size());
      break;
    }
    case EventKind::kTempo: {
      // More than 24 bits cannot be stored: the slowest tempo a file holds.
      auto value = static_cast<uint32_t>(
          static_cast<const TempoEvent&>(e).microsecondsPerQuarter);
      if (value > kSlowestTempo) value = kSlowestTempo;
      const char data[] = {static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8),
                           static_cast<char>(value)};
      chunk.Meta(time, 0x51, data, sizeof data);
      break;
    }
    case EventKind::kTimeSignature: {
      auto& s = static_cast<const TimeSignatureEvent&>(e);
      const char data[] = {static_cast<char>(s.numerator),
                           static_cast<char>(s.denominatorPower),
                           static_cast<char>(s.clocksPerClick),
                           static_cast<char>(s.thirtySecondsPerQuarter)};
      chunk.Meta(time, 0x58, data, sizeof data);
      break;
    }
    default:
      break;  // sentinels, track numbers, nested tracks: their time runs on
  }
}

}  // namespace

void AppendMidiHeader(uint16_t trackCount, ByteSink& out) {
  std::string header("MThd\0\0\0\6\0\1", 10);
  PutBigEndian(header, trackCount, 2);
  PutBigEndian(header, 96, 2);
  out.Put(header);
}

void AppendMidiHeader(uint16_t trackCount, std::string& out) {
  MemorySink header;
  AppendMidiHeader(trackCount, header);
  out += header.view();
}

void AppendMidiChunk(const Track& track, int32_t startTime, std::string& out) {
  MemorySink chunk;
  AppendMidiChunk(track, startTime, chunk);
  out += chunk.view();
}

void AppendMidiChunk(const Track& track, int32_t startTime, ByteSink& out) {
  ChunkEncoder chunk(out, startTime);
  int64_t time = 0;
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next) {
    time += e->delta;
    chunk.NoteOffsUpTo(time);
    EncodeElement(*e, time, chunk);
  }
  chunk.Finish();
}

}  // namespace vortan
