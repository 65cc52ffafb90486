#include "output/midi_writer.h"

#include <initializer_list>

namespace vortan {
namespace {

constexpr int kNoStatus = -1;
constexpr uint32_t kSlowestTempo = 0xFFFFFF;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// The four 7-bit groups of the value, most significant first, without
// leading zero groups; all but the last carry the bit 0x80.
void AppendVarLen(std::vector<uint8_t>& out, uint32_t value) {
  if (value < 0x80) {  // the common case: a single group
    out.push_back(static_cast<uint8_t>(value));
    return;
  }
  bool started = false;
  for (int shift = 21; shift > 0; shift -= 7) {
    auto group = static_cast<uint8_t>((value >> shift) & 0x7F);
    if (group != 0 || started) {
      out.push_back(group | 0x80);
      started = true;
    }
  }
  out.push_back(static_cast<uint8_t>(value & 0x7F));
}

// One chunk built in memory with channel and running status: the chunk
// head with room for the length, then the events.
class ChunkBuilder {
 public:
  explicit ChunkBuilder(int32_t startTime)
      : bytes_{'M', 'T', 'r', 'k', 0, 0, 0, 0}, pending_(startTime) {}

  void Wait(int32_t delta) { pending_ += delta; }
  void SetChannel(uint8_t channel) { channel_ = channel - 1; }

  void ChannelMessage(uint8_t base, std::initializer_list<uint8_t> data) {
    PutTime();
    auto status = static_cast<uint8_t>(base + channel_);
    if (status != lastStatus_) bytes_.push_back(status);
    lastStatus_ = status;
    bytes_.insert(bytes_.end(), data);
  }

  // A meta event; the next channel message writes its status byte again.
  void Meta(uint8_t type, const uint8_t* data, size_t size) {
    PutTime();
    bytes_.push_back(0xFF);
    bytes_.push_back(type);
    AppendVarLen(bytes_, static_cast<uint32_t>(size));
    bytes_.insert(bytes_.end(), data, data + size);
    lastStatus_ = kNoStatus;
  }

  // Ends the track and writes the whole chunk. Time still pending is not
  // written.
  void WriteTo(BinaryFile& file) {
    constexpr size_t kHeadSize = 8;
    bytes_.insert(bytes_.end(), {0x00, 0xFF, 0x2F, 0x00});
    auto length = static_cast<uint32_t>(bytes_.size() - kHeadSize);
    for (int i = 0; i < 4; ++i)
      bytes_[4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    file.Write(bytes_.data(), bytes_.size());
  }

 private:
  void PutTime() {
    AppendVarLen(bytes_, static_cast<uint32_t>(pending_));
    pending_ = 0;
  }

  std::vector<uint8_t> bytes_;
  int32_t pending_;
  uint8_t channel_ = 0;
  int lastStatus_ = kNoStatus;
};

}  // namespace

std::vector<uint8_t> EncodeVarLen(uint32_t value) {
  std::vector<uint8_t> bytes;
  AppendVarLen(bytes, value);
  return bytes;
}

void WriteMidiHeader(BinaryFile& file, uint16_t trackCount) {
  std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  PutBigEndian(header, trackCount, 2);
  PutBigEndian(header, 96, 2);
  file.Write(header.data(), header.size());
}

void WriteMidi(Track& track, int32_t startTime, BinaryFile& file) {
  ChunkBuilder chunk(startTime);
  for (TrackEvent* e = track.head(); e != track.end(); e = e->next) {
    chunk.Wait(e->delta);
    switch (e->kind) {
      case EventKind::kChannel:
        chunk.SetChannel(static_cast<ChannelEvent*>(e)->channel);
        break;
      case EventKind::kNote:
        // The note-off is linked further on, where this walk meets it.
        track.SplitNote(static_cast<NoteEvent*>(e));
        [[fallthrough]];
      case EventKind::kNoteOn: {
        auto* n = static_cast<NoteEvent*>(e);
        chunk.ChannelMessage(0x90, {n->note, n->velocity});
        break;
      }
      case EventKind::kNoteOff:
        chunk.ChannelMessage(0x90, {static_cast<NoteOffEvent*>(e)->note, 0});
        break;
      case EventKind::kControl: {
        auto* c = static_cast<ControlEvent*>(e);
        chunk.ChannelMessage(0xB0, {c->controller, c->value});
        break;
      }
      case EventKind::kProgram:
        chunk.ChannelMessage(0xC0, {static_cast<ProgramEvent*>(e)->program});
        break;
      case EventKind::kPitchBend: {
        uint16_t value = static_cast<PitchBendEvent*>(e)->value;
        chunk.ChannelMessage(0xE0, {static_cast<uint8_t>(value & 0xFF),
                                    static_cast<uint8_t>(value >> 8)});
        break;
      }
      case EventKind::kText: {
        const std::string& text = static_cast<TextEvent*>(e)->text;
        chunk.Meta(0x01, reinterpret_cast<const uint8_t*>(text.data()),
                   text.size());
        break;
      }
      case EventKind::kTempo: {
        // More than 24 bits cannot be stored: the slowest tempo a file holds.
        auto value = static_cast<uint32_t>(
            static_cast<TempoEvent*>(e)->microsecondsPerQuarter);
        if (value > kSlowestTempo) value = kSlowestTempo;
        const uint8_t data[] = {static_cast<uint8_t>(value >> 16),
                                static_cast<uint8_t>(value >> 8),
                                static_cast<uint8_t>(value)};
        chunk.Meta(0x51, data, sizeof data);
        break;
      }
      case EventKind::kTimeSignature: {
        auto* s = static_cast<TimeSignatureEvent*>(e);
        const uint8_t data[] = {s->numerator, s->denominatorPower,
                                s->clocksPerClick, s->thirtySecondsPerQuarter};
        chunk.Meta(0x58, data, sizeof data);
        break;
      }
      default:
        break;  // sentinels, track numbers, nested tracks: their time runs on
    }
  }
  chunk.WriteTo(file);
}

}  // namespace vortan
