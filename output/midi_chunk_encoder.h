#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "output/byte_sink.h"
#include "track/track_event.h"

namespace vortan {

// One MTrk chunk encoded into a sink as a walk over a track's list hands
// it the elements: channel and running status as they come, every note as
// a note-on and, when the walk reaches its end, a note-off. Inline, so that
// a walk writing several forms at once keeps it in its loop.
class MidiChunkEncoder {
 public:
  // The chunk starts at the sink's end; startTime is added to the first
  // element's time.
  MidiChunkEncoder(ByteSink& out, int32_t startTime)
      : out_(out), start_(out_.size()), written_(-int64_t{startTime}) {
    char* at = out_.Room(kChunkHeadSize);
    std::memcpy(at, "MTrk\0\0\0\0", kChunkHeadSize);
    out_.Advance(at + kChunkHeadSize);
  }

  // The next element of the list: its delta counts whatever it writes.
  void Add(const TrackEvent& e) {
    time_ += e.delta;
    NoteOffsUpTo(time_);
    Encode(e);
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
  static constexpr int kNoStatus = -1;
  static constexpr uint32_t kSlowestTempo = 0xFFFFFF;
  static constexpr size_t kChunkHeadSize = 8;
  // The most bytes one message takes: a time, FF, the type, the length and
  // a text of 255 characters.
  static constexpr size_t kMessageRoom = 4 + 2 + 4 + 255;

  // A note-off still to come, at its note's end.
  struct PendingNoteOff {
    int64_t time;
    uint8_t note;
  };

  void Encode(const TrackEvent& e) {
    switch (e.kind) {
      case EventKind::kChannel:
        channel_ = static_cast<const ChannelEvent&>(e).channel - 1;
        break;
      case EventKind::kNote:
        Note(static_cast<const NoteEvent&>(e));
        break;
      case EventKind::kNoteOn: {
        auto& n = static_cast<const NoteEvent&>(e);
        ChannelMessage(time_, 0x90, n.note, n.velocity);
        break;
      }
      case EventKind::kNoteOff:
        ChannelMessage(time_, 0x90, static_cast<const NoteOffEvent&>(e).note,
                       0);
        break;
      case EventKind::kControl: {
        auto& c = static_cast<const ControlEvent&>(e);
        ChannelMessage(time_, 0xB0, c.controller, c.value);
        break;
      }
      case EventKind::kProgram:
        ChannelMessage(time_, 0xC0,
                       static_cast<const ProgramEvent&>(e).program);
        break;
      case EventKind::kPitchBend: {
        uint16_t value = static_cast<const PitchBendEvent&>(e).value;
        ChannelMessage(time_, 0xE0, static_cast<uint8_t>(value & 0xFF),
                       static_cast<uint8_t>(value >> 8));
        break;
      }
      case EventKind::kText: {
        const std::string& text = static_cast<const TextEvent&>(e).text;
        Meta(0x01, text.data(), text.size());
        break;
      }
      case EventKind::kTempo: {
        // More than 24 bits cannot be stored: the slowest tempo a file
        // holds.
        auto value = static_cast<uint32_t>(
            static_cast<const TempoEvent&>(e).microsecondsPerQuarter);
        if (value > kSlowestTempo) value = kSlowestTempo;
        const char data[] = {static_cast<char>(value >> 16),
                             static_cast<char>(value >> 8),
                             static_cast<char>(value)};
        Meta(0x51, data, sizeof data);
        break;
      }
      case EventKind::kTimeSignature: {
        auto& s = static_cast<const TimeSignatureEvent&>(e);
        const char data[] = {static_cast<char>(s.numerator),
                             static_cast<char>(s.denominatorPower),
                             static_cast<char>(s.clocksPerClick),
                             static_cast<char>(s.thirtySecondsPerQuarter)};
        Meta(0x58, data, sizeof data);
        break;
      }
      default:
        break;  // sentinels, track numbers, nested tracks: their time runs on
    }
  }

  // A note with duration: its note-on now, its note-off when the walk
  // reaches its end.
  void Note(const NoteEvent& note) {
    ChannelMessage(time_, 0x90, note.note, note.velocity);
    // The note-offs in the order a split of every note would link them: by
    // time, and at one time the later note's first (each split links its
    // note-off in front of those already linked at that time). The vector
    // holds them last first; this note is the latest so far.
    int64_t end = time_ + note.duration;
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

  void NextNoteOff() {
    PendingNoteOff off = noteOffs_.back();
    noteOffs_.pop_back();
    ChannelMessage(off.time, 0x90, off.note, 0);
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
  void Meta(uint8_t type, const char* data, size_t size) {
    char* at = PutTime(out_.Room(kMessageRoom), time_);
    at[0] = static_cast<char>(0xFF);
    at[1] = static_cast<char>(type);
    at = PutVarLen(at + 2, static_cast<uint32_t>(size));
    std::memcpy(at, data, size);
    out_.Advance(at + size);
    lastStatus_ = kNoStatus;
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

  // The four 7-bit groups of the value, most significant first, without
  // leading zero groups; all but the last carry the bit 0x80.
  static char* PutVarLen(char* at, uint32_t value) {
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

  ByteSink& out_;
  int64_t start_;
  int64_t time_ = 0;  // of the element added last, from the chunk's start
  int64_t written_;   // time of the last written event
  uint8_t channel_ = 0;
  int lastStatus_ = kNoStatus;
  std::vector<PendingNoteOff> noteOffs_;  // the next one to write last
};

}  // namespace vortan
