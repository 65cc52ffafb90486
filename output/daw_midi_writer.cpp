/*
 * Makes each track's plain MIDI chunk with AppendMidiChunk, then reworks its bytes. The conductor,
 * at position 0, is decoded into events with absolute times, changed, sorted and encoded again;
 * the other tracks keep their bytes behind a new name event, with only the first delta time
 * altered. AppendHeader has to run before AppendTrack, since it stores the track count by which
 * the last track is known and the chord track put after it.
 */
#include "output/daw_midi_writer.h"

#include <algorithm>

#include "output/general_midi.h"
#include "output/midi_writer.h"

namespace vortan {
namespace {

constexpr size_t kChunkHeader = 8;   // "MTrk" and the length
constexpr int32_t kResetPause = 24;  // a sixteenth
constexpr uint8_t kText = 0x01;
constexpr uint8_t kTrackName = 0x03;
constexpr uint8_t kMarker = 0x06;
constexpr uint8_t kCuePoint = 0x07;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kTimeSignature = 0x58;

// Writes a MIDI variable-length number: groups of 7 bits, highest first, with bit 7 set on all but
// the last. The loop collects the groups lowest first, so they go out in reverse: 200 gives 48 and
// 01, written as 81 48. Five groups are enough for 32 bits.
void PutVarLen(std::string& out, uint32_t value) {
  char bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out += static_cast<char>(bytes[--n] | 0x80);
  out += bytes[0];
}

// Moves at past the number; a number cut off by the end of the string gives what was read so far.
uint32_t GetVarLen(const std::string& in, size_t& at) {
  uint32_t value = 0;
  while (at < in.size()) {
    auto byte = static_cast<uint8_t>(in[at++]);
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) break;
  }
  return value;
}

std::string Meta(uint8_t type, const std::string& data) {
  std::string event = {'\xFF', static_cast<char>(type)};
  PutVarLen(event, static_cast<uint32_t>(data.size()));
  return event + data;
}

std::string Chunk(const std::string& events) {
  std::string chunk = "MTrk";
  // The length is big-endian and leaves out the 8 bytes of the chunk header.
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk += static_cast<char>(events.size() >> shift);
  return chunk + events;
}

// An event of a chunk with its time from the chunk's start and its bytes,
// the status byte always written out.
struct ChunkEvent {
  int64_t tick = 0;
  std::string bytes;
};

// The events of a chunk this program wrote.
std::vector<ChunkEvent> Events(const std::string& chunk) {
  std::vector<ChunkEvent> events;
  size_t at = kChunkHeader;
  int64_t tick = 0;
  // Kept from event to event, because a channel event may leave out a status byte equal to the one
  // before (running status).
  uint8_t status = 0;
  while (at < chunk.size()) {
    tick += GetVarLen(chunk, at);
    size_t start = at;
    auto first = static_cast<uint8_t>(chunk[at]);
    std::string bytes;
    if (first == 0xFF || first == 0xF0 || first == 0xF7) {
      // A meta event has a type byte between FF and its length; F0 and F7 are followed by the
      // length at once.
      at += first == 0xFF ? 2 : 1;
      uint32_t length = GetVarLen(chunk, at);
      at = std::min(chunk.size(), at + length);
      bytes = chunk.substr(start, at - start);
    } else {
      if (first & 0x80) status = static_cast<uint8_t>(chunk[at++]);
      // Program change (Cn) and channel pressure (Dn) have one data byte, the other channel events
      // two.
      size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      bytes = static_cast<char>(status) + chunk.substr(at, data);
      at = std::min(chunk.size(), at + data);
    }
    events.push_back({tick, bytes});
  }
  return events;
}

std::string Encoded(const std::vector<ChunkEvent>& events) {
  std::string out;
  int64_t tick = 0;
  for (const ChunkEvent& e : events) {
    // The events have to be in time order, as a negative difference would wrap to a huge delta.
    // Ticks 0, 24 and 120 are written as 0, 24 and 96.
    PutVarLen(out, static_cast<uint32_t>(e.tick - tick));
    out += e.bytes;
    tick = e.tick;
  }
  return Chunk(out);
}

bool IsMeta(const ChunkEvent& e, uint8_t type) {
  return e.bytes.size() >= 2 && static_cast<uint8_t>(e.bytes[0]) == 0xFF &&
         static_cast<uint8_t>(e.bytes[1]) == type;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// "Track 2 Alto Sax", "Chord 1 ...", "Chord 2 ...", "Bass ...", "Drums":
// from the track's number and its first program.
std::string TrackName(const Track& track) {
  int number = 0;
  // -1 until a program is seen, so that later program changes do not alter the name.
  int program = -1;
  for (const TrackEvent* e = track.head()->next; e != track.end();
       e = e->next) {
    if (e->kind == EventKind::kTrackNumber)
      number = static_cast<const TrackNumberEvent*>(e)->number;
    if (e->kind == EventKind::kProgram && program < 0)
      program = static_cast<const ProgramEvent*>(e)->program;
  }
  std::string name;
  switch (number) {
    case 6:
      name = "Chord 1";
      break;
    case 7:
      name = "Chord 2";
      break;
    case 8:
      name = "Bass";
      break;
    case 9:
      return "Drums";
    default:
      name = "Track " + std::to_string(number);
  }
  if (program >= 0) name.append(" ").append(GeneralMidiName(program));
  return name;
}

// The first text event without its trailing spaces, or an empty name if there is none.
std::string SongName(const Track& conductor) {
  for (const TrackEvent* e = conductor.head()->next; e != conductor.end();
       e = e->next)
    if (e->kind == EventKind::kText)
      return Trimmed(static_cast<const TextEvent*>(e)->text);
  return "";
}

class DawMidiWriter : public TrackWriter {
 public:
  DawMidiWriter(int32_t startTime, DawMarks marks)
      : startTime_(startTime),
        marks_(std::move(marks)),
        pause_(marks_.gmReset ? kResetPause : 0) {}

  std::string extension() const override { return ".MID"; }

  void AppendHeader(uint16_t trackCount, ByteSink& out) override {
    trackCount_ = trackCount;
    // The header comes before the tracks, so the chord track has to be counted here already.
    AppendMidiHeader(
        static_cast<uint16_t>(trackCount + (marks_.chords.empty() ? 0 : 1)),
        out);
  }

  void AppendTrack(const Track& track, int position, ByteSink& out) override {
    std::string chunk;
    AppendMidiChunk(track, startTime_, chunk);
    out.Put(position == 0 ? Conductor(chunk, SongName(track))
                          : Named(chunk, TrackName(track)));
    if (position == trackCount_ - 1 && !marks_.chords.empty())
      out.Put(ChordTrack());
  }

 private:
  // The song name in place of the text events, a marker at each pattern
  // start and, for a reset, the reset and the pickup measure.
  std::string Conductor(const std::string& chunk, const std::string& name) {
    std::vector<ChunkEvent> events = {{0, Meta(kTrackName, name)}};
    if (marks_.gmReset) {
      events.push_back({0, "\xF0\x05\x7E\x7F\x09\x01\xF7"});
      // A measure of 1/16, the denominator being stored as a power of two (2^4). It lasts just the
      // 24 ticks of the pause, so the song starts on a bar line.
      events.push_back({0, Meta(kTimeSignature, "\x01\x04\x06\x08")});
    }
    int64_t end = 0;
    for (ChunkEvent& e : Events(chunk)) {
      e.tick += pause_;
      // The old end of track is held back, since markers are still to be added and it has to stay
      // the last event.
      if (IsMeta(e, kEndOfTrack))
        end = e.tick;
      else if (!IsMeta(e, kText))
        events.push_back(e);
    }
    for (const TimedText& marker : marks_.markers)
      events.push_back({marker.tick + pause_, Meta(kMarker, marker.text)});
    // Stable, so that events at the same tick keep the order they were added in: the name before
    // the reset, the song's own events before a marker.
    std::stable_sort(events.begin(), events.end(),
                     [](const ChunkEvent& a, const ChunkEvent& b) {
                       return a.tick < b.tick;
                     });
    // A marker may lie behind the song's end: with the end at 960 and a marker at 1152, the track
    // ends at 1152.
    end = std::max(end, events.back().tick);
    events.push_back({end, Meta(kEndOfTrack, "")});
    return Encoded(events);
  }

  // The chunk with its name first; the first event a pause later.
  std::string Named(const std::string& chunk, const std::string& name) {
    std::string events;
    PutVarLen(events, 0);
    events += Meta(kTrackName, name);
    size_t at = kChunkHeader;
    uint32_t first = GetVarLen(chunk, at);
    // Delta times count from the event before, so delaying the first event moves the whole track.
    PutVarLen(events, first + pause_);
    return Chunk(events + chunk.substr(at));
  }

  std::string ChordTrack() const {
    std::vector<ChunkEvent> events = {{0, Meta(kTrackName, "Chords")}};
    for (const TimedText& chord : marks_.chords)
      events.push_back({chord.tick + pause_, Meta(kCuePoint, chord.text)});
    // Not sorted here: the chords must already be in time order, and the track ends at the last
    // one.
    events.push_back({events.back().tick, Meta(kEndOfTrack, "")});
    return Encoded(events);
  }

  int32_t startTime_;
  DawMarks marks_;
  // Initialised from marks_, so it has to stay declared after it.
  int32_t pause_;
  int trackCount_ = 0;
};

}  // namespace

std::unique_ptr<TrackWriter> MakeDawMidiWriter(int32_t startTime,
                                               DawMarks marks) {
  return std::make_unique<DawMidiWriter>(startTime, std::move(marks));
}

}  // namespace vortan
