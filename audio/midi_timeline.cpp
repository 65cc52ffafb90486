/*
 * Walks the chunks of a Standard MIDI File without playing it. ReadMidiTimeline reads the header,
 * then passes each track to ReadTrack, which adds up delta times and gathers tempos, sounding
 * channels and selected instruments into one shared MidiTimeline. The tempos are sorted only after
 * the last track, and SecondsAt relies on that order. PlayableMidi is a separate pass that copies
 * whole chunks. Both read through ByteReader, whose views point into the caller's bytes and turn a
 * short file into an AudioError.
 */
#include "audio/midi_timeline.h"

#include <algorithm>
#include <string>

#include "audio/audio_error.h"

namespace vortan::audio {
namespace {

// Reads big-endian numbers and variable-length quantities from a chunk,
// never past its end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return position_ >= bytes_.size(); }
  uint8_t Byte() {
    if (AtEnd()) throw AudioError("not a Standard MIDI File (cut short)");
    return static_cast<uint8_t>(bytes_[position_++]);
  }
  // The first byte is the most significant: 01 E0 with size 2 gives 480. A size above 4 would push
  // the leading bytes out of the result.
  uint32_t Number(int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | Byte();
    return value;
  }
  // Seven bits per byte, the high bit meaning that another follows: 81 48 gives 1 * 128 + 72 =
  // 200. Four bytes at most, so the value stays below 2^28.
  uint32_t VariableLength() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = Byte();
      value = value << 7 | (byte & 0x7F);
      if (!(byte & 0x80)) return value;
    }
    throw AudioError("not a Standard MIDI File (a bad length)");
  }
  std::string_view Take(size_t size) {
    // Compared with what is left rather than by adding to position_, so a huge size cannot wrap
    // around; position_ never passes the end, so the subtraction cannot either.
    if (size > bytes_.size() - position_)
      throw AudioError("not a Standard MIDI File (cut short)");
    std::string_view taken = bytes_.substr(position_, size);
    position_ += size;
    return taken;
  }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

// Data bytes that follow a channel message's status.
int DataBytes(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Notes what a channel message tells: a channel that sounds, and the
// instruments it selects. programChanged: by channel, whether a program
// change came before in this track.
void TakeChannelMessage(uint8_t status, uint8_t first, uint8_t second,
                        std::array<bool, kMidiChannels>& programChanged,
                        MidiTimeline& timeline) {
  const int channel = status & 0x0F;
  ChannelPrograms& programs = timeline.programs[channel];
  const uint8_t value = first & 0x7F;
  switch (status & 0xF0) {
    case 0x90:
      // A note-on with velocity 0 is a note-off, so it does not make the channel sound.
      if (second == 0) break;
      timeline.channelHasNotes[channel] = true;
      if (!programChanged[channel]) programs.playsTheFirstInstrument = true;
      break;
    case 0xB0:
      // Values pile up rather than replace each other, since other tracks may interleave
      // differently. The mask keeps the index within the 128 bits, where set would otherwise
      // throw.
      if (value == 0) programs.bankMsbs.set(second & 0x7F);
      if (value == 32) programs.bankLsbs.set(second & 0x7F);
      break;
    case 0xC0:
      programs.programs.set(value);
      programChanged[channel] = true;
      break;
    default:
      break;
  }
}

void ReadTrack(std::string_view chunk, MidiTimeline& timeline) {
  ByteReader track(chunk);
  int64_t tick = 0;
  uint8_t runningStatus = 0;
  std::array<bool, kMidiChannels> programChanged{};
  while (!track.AtEnd()) {
    tick += track.VariableLength();
    uint8_t status = track.Byte();
    if (status == 0xFF) {
      uint8_t type = track.Byte();
      std::string_view data = track.Take(track.VariableLength());
      if (type == 0x51 && data.size() == 3) {
        // Three bytes, the highest first: 07 A1 20 is 500000 microseconds, 120 beats per minute.
        int64_t micros = static_cast<uint8_t>(data[0]) << 16 |
                         static_cast<uint8_t>(data[1]) << 8 |
                         static_cast<uint8_t>(data[2]);
        timeline.tempos.push_back({tick, micros});
      }
    } else if (status == 0xF0 || status == 0xF7) {
      track.Take(track.VariableLength());
      timeline.hasSystemExclusive = true;
    } else {
      // Running status: after 90 3C 64, an event of just 3E 64 is another note-on, its 3E already
      // read as the status.
      uint8_t first = status;  // without a status, the first data byte
      if (status & 0x80) {
        runningStatus = status;
        first = track.Byte();
      } else if (runningStatus != 0) {
        status = runningStatus;
      } else {
        throw AudioError("not a Standard MIDI File (data without a status)");
      }
      uint8_t second = DataBytes(status) == 2 ? track.Byte() : 0;
      TakeChannelMessage(status, first, second, programChanged, timeline);
    }
    // Meta events count too, so an end-of-track mark set after the last note lengthens the song.
    timeline.endTick = std::max(timeline.endTick, tick);
  }
}

}  // namespace

double MidiTimeline::SecondsAt(int64_t tick) const {
  double seconds = 0;
  int64_t from = 0;
  int64_t micros = 500000;
  for (const TempoChange& change : tempos) {
    if (change.tick >= tick) break;
    seconds +=
        static_cast<double>(change.tick - from) * static_cast<double>(micros);
    from = change.tick;
    micros = change.microsPerQuarter;
  }
  seconds += static_cast<double>(tick - from) * static_cast<double>(micros);
  return seconds / 1e6 / ticksPerQuarter;
}

MidiTimeline ReadMidiTimeline(std::string_view smf) {
  ByteReader file(smf);
  if (smf.substr(0, 4) != "MThd")
    throw AudioError("not a Standard MIDI File (no MThd header)");
  file.Take(4);
  ByteReader header(file.Take(file.Number(4)));
  header.Number(2);  // format: 0 and 1 play alike here
  uint32_t tracks = header.Number(2);
  uint32_t division = header.Number(2);
  // The high bit marks time-code division instead of ticks per quarter; zero would make SecondsAt
  // divide by zero.
  if (division == 0 || division & 0x8000)
    throw AudioError("not a Standard MIDI File (no ticks per quarter note)");
  MidiTimeline timeline;
  timeline.ticksPerQuarter = static_cast<int>(division);
  // Chunks of other kinds are skipped, as a reader is to.
  for (uint32_t i = 0; i < tracks && !file.AtEnd();) {
    std::string_view type = file.Take(4);
    std::string_view chunk = file.Take(file.Number(4));
    if (type == "MTrk") {
      ReadTrack(chunk, timeline);
      // Only tracks count towards the header's number; a file that ends with fewer is accepted.
      ++i;
    }
  }
  // Stable, so of several tempos at one tick the last one read holds from there on.
  std::stable_sort(timeline.tempos.begin(), timeline.tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) {
                     return a.tick < b.tick;
                   });
  return timeline;
}

std::string PlayableMidi(std::string_view smf) {
  ByteReader file(smf);
  std::string playable;
  uint32_t tracks = 0;
  // An empty result means the header is still to come, which lets the loop start while tracks is
  // 0.
  for (uint32_t kept = 0;
       !file.AtEnd() && (playable.empty() || kept < tracks);) {
    std::string_view type = file.Take(4);
    std::string_view chunk = file.Take(file.Number(4));
    if (playable.empty()) {
      if (type != "MThd" || chunk.size() < 4)
        throw AudioError("not a Standard MIDI File (no MThd header)");
      // Skips the two format bytes to reach the track count; the size check above guarantees both
      // numbers are there.
      tracks = ByteReader(chunk.substr(2)).Number(2);
    } else if (type != "MTrk") {
      continue;
    } else {
      ++kept;
    }
    // The chunk's head (its type and size) stands right before it.
    playable.append(type.data(), 8 + chunk.size());
  }
  return playable;
}

}  // namespace vortan::audio
