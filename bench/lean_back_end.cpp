/*
 * Reads a MIDI file into flat tracks and writes such tracks out again as a .MID and a text .SLG.
 * FlatTracksOf walks the chunks with a MidiReader and turns each into parallel arrays, matching
 * note-ons with their ends so that a note carries its length. WriteLean goes the other way: it
 * formats one track after another straight into the buffer of a LeanFile, which writes itself out
 * when nearly full and renames the finished file into place when destroyed. Events are written by
 * taking Room(), filling it through the pointer and calling Advance() with the end.
 */
#include "bench/lean_back_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "track/chord_mapping.h"

namespace vortan::bench {
namespace {

// Reading the MIDI file back into flat tracks.

class MidiReader {
 public:
  // Keeps a reference, so the string must outlive the reader. Only more() compares with an end;
  // the reads rely on well-formed input.
  explicit MidiReader(const std::string& bytes) : bytes_(bytes) {}
  bool more(size_t end) const { return at_ < end; }
  size_t at() const { return at_; }
  void Skip(size_t n) { at_ += n; }
  uint8_t Byte() { return static_cast<uint8_t>(bytes_[at_++]); }
  uint32_t Fixed(int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = value << 8 | Byte();
    return value;
  }
  // Seven bits per byte, high group first, the top bit set on all but the last: 0x81 0x48 gives 1
  // << 7 | 0x48 = 200.
  uint32_t VarLen() {
    uint32_t value = 0;
    uint8_t byte;
    do {
      byte = Byte();
      value = value << 7 | (byte & 0x7F);
    } while ((byte & 0x80) != 0);
    return value;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// The five arrays grow together, so one index names an event in all of them. ReadChunk relies on
// this when it fills in a note's length later.
void Push(FlatTrack& track, int32_t time, FlatKind kind, uint8_t a, uint8_t b,
          int32_t value) {
  track.time.push_back(time);
  track.kind.push_back(kind);
  track.a.push_back(a);
  track.b.push_back(b);
  track.value.push_back(value);
}

// Meta events other than tempo, time signature and text leave no event, but their delta times
// still count towards the next one.
FlatTrack ReadChunk(MidiReader& in, size_t end) {
  FlatTrack track;
  std::array<std::deque<size_t>, 128> open;  // note-ons by note, oldest first
  int32_t time = 0;
  uint8_t status = 0;
  while (in.more(end)) {
    time += static_cast<int32_t>(in.VarLen());
    uint8_t byte = in.Byte();
    if (byte == 0xFF) {
      uint8_t type = in.Byte();
      uint32_t size = in.VarLen();
      size_t data = in.at();
      if (type == 0x51) {
        Push(track, time, FlatKind::kTempo, 0, 0,
             static_cast<int32_t>(in.Fixed(3)));
      } else if (type == 0x58) {
        // Read in a statement of its own, because the order in which function arguments are
        // evaluated is unspecified.
        uint8_t numerator = in.Byte();
        Push(track, time, FlatKind::kTimeSignature, numerator, in.Byte(), 0);
      } else if (type == 0x01) {
        // For a text, a is the length and value the offset in texts, so this must come before the
        // characters are appended.
        Push(track, time, FlatKind::kText, static_cast<uint8_t>(size), 0,
             static_cast<int32_t>(track.texts.size()));
        for (uint32_t i = 0; i < size; ++i)
          track.texts.push_back(static_cast<char>(in.Byte()));
      }
      // Moves to the end of the data however much of it was read: two bytes remain of a four-byte
      // time signature, all of an unknown type.
      in.Skip(data + size - in.at());
      continue;
    }
    // Without a status byte the previous status holds (running status), and the byte just read is
    // already the first data byte.
    if ((byte & 0x80) != 0) {
      status = byte;
      byte = in.Byte();
    }
    track.channel = static_cast<uint8_t>((status & 0x0F) + 1);
    switch (status & 0xF0) {
      case 0x90: {
        uint8_t velocity = in.Byte();
        if (velocity != 0) {
          // Remembers the note's index; its length stays 0 until its end is found.
          open[byte & 0x7F].push_back(track.time.size());
          Push(track, time, FlatKind::kNote, byte, velocity, 0);
          break;
        }
        [[fallthrough]];
      }
      case 0x80:
        if (!open[byte & 0x7F].empty()) {
          // The oldest open note of this pitch ends first: begun at 96 and ended at 144, it gets
          // length 48. An end with no open note is dropped.
          size_t on = open[byte & 0x7F].front();
          open[byte & 0x7F].pop_front();
          track.value[on] = time - track.time[on];
        }
        break;
      case 0xB0:
        Push(track, time, FlatKind::kControl, byte, in.Byte(), 0);
        break;
      case 0xC0:
        Push(track, time, FlatKind::kProgram, byte, 0, 0);
        break;
      case 0xE0:
        // The data bytes stay in separate bytes of value, not joined into 14 bits, so that
        // WriteMidiChunk can put them back unchanged.
        Push(track, time, FlatKind::kPitchBend, 0, 0, byte | in.Byte() << 8);
        break;
      default:
        // Channel pressure has a single data byte, which has been read already.
        in.Skip((status & 0xF0) == 0xD0 ? 0 : 1);
        break;
    }
  }
  return track;
}

// Writing: one buffer per file, written out whenever it is full.

// A text of fixed size, without its terminating zero.
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::copy(text, text + N - 1, at);
  return at + N - 1;
}

constexpr size_t kBufferSize = size_t{1} << 20;
constexpr size_t kRoom = 512;  // the most one event or line takes

// Writes under a temporary name, so the final name appears only with the whole contents. Any
// failing system call checked here aborts the program.
class LeanFile {
 public:
  explicit LeanFile(std::string path)
      : path_(std::move(path)),
        temporary_(path_ + ".lean"),
        fd_(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                   0644)),
        buffer_(new char[kBufferSize]) {
    if (fd_ < 0) std::abort();
  }
  ~LeanFile() {
    Flush();
    ::close(fd_);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) std::abort();
  }

  // May flush and so reuse the buffer from its start: a pointer from an earlier call must not be
  // used after this one.
  char* Room() {
    if (used_ + kRoom > kBufferSize) Flush();
    return buffer_.get() + used_;
  }
  void Advance(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  int64_t offset() const { return flushed_ + static_cast<int64_t>(used_); }

  // Overwrites 4 bytes at a file offset already written or still buffered.
  void Patch(int64_t at, const char bytes[4]) {
    // A chunk's length field is never split between file and buffer, since flushes fall between
    // Advance() calls and its header is added by one.
    if (at >= flushed_) {
      std::memcpy(buffer_.get() + (at - flushed_), bytes, 4);
    } else if (::pwrite(fd_, bytes, 4, at) != 4) {
      std::abort();
    }
  }

 private:
  void Flush() {
    // write() may take only part of the bytes, so it is repeated for the rest.
    for (size_t done = 0; done < used_;) {
      ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
      if (wrote <= 0) std::abort();
      done += static_cast<size_t>(wrote);
    }
    flushed_ += static_cast<int64_t>(used_);
    used_ = 0;
  }

  // Initialised in this order: temporary_ is built from path_, and fd_ is opened from temporary_.
  std::string path_;
  std::string temporary_;
  int fd_;
  std::unique_ptr<char[]> buffer_;  // never cleared
  size_t used_ = 0;
  // The file offset of the buffer's first byte.
  int64_t flushed_ = 0;
};

// Takes values below 2^28. Each test looks at the whole value, so zero groups in the middle are
// kept: 16384 becomes 0x81 0x80 0x00.
char* PutVarLen(char* at, uint32_t value) {
  if (value >= 1u << 21) *at++ = static_cast<char>(0x80 | (value >> 21 & 0x7F));
  if (value >= 1u << 14) *at++ = static_cast<char>(0x80 | (value >> 14 & 0x7F));
  if (value >= 1u << 7) *at++ = static_cast<char>(0x80 | (value >> 7 & 0x7F));
  *at = static_cast<char>(value & 0x7F);
  return at + 1;
}

void WriteMidiChunk(const FlatTrack& track, LeanFile& file) {
  char* at = file.Room();
  file.Advance(Put(at, "MTrk\0\0\0\0"));
  // The length is known only after the last event, so its four bytes go out as zeros and are
  // patched at the end.
  int64_t start = file.offset();
  uint8_t noteOn = static_cast<uint8_t>(0x90 + track.channel - 1);
  int lastStatus = -1;
  int32_t written = 0;
  struct Off {
    int32_t time;
    uint8_t note;
  };
  // Sorted by falling time, so the soonest end is popped from the back cheaply.
  std::vector<Off> offs;  // the next one last
  auto message = [&](char* at, int32_t time, int status) {
    at = PutVarLen(at, static_cast<uint32_t>(time - written));
    written = time;
    if (status != lastStatus) *at++ = static_cast<char>(status);
    lastStatus = status;
    return at;
  };
  auto offsUpTo = [&](int32_t time) {
    while (!offs.empty() && offs.back().time <= time) {
      // A note ends as a note-on of velocity 0, which keeps the running status and saves a byte.
      char* at = message(file.Room(), offs.back().time, noteOn);
      at[0] = static_cast<char>(offs.back().note);
      at[1] = 0;
      file.Advance(at + 2);
      offs.pop_back();
    }
  };
  for (size_t i = 0; i < track.time.size(); ++i) {
    int32_t time = track.time[i];
    // Must come before Room(), as it takes room and advances the file itself. Ends at this same
    // tick go out before the event.
    offsUpTo(time);
    char* at = file.Room();
    uint8_t channel = static_cast<uint8_t>(track.channel - 1);
    switch (track.kind[i]) {
      case FlatKind::kNote: {
        at = message(at, time, noteOn);
        *at++ = static_cast<char>(track.a[i]);
        *at++ = static_cast<char>(track.b[i]);
        int32_t end = time + track.value[i];
        // With ends 30, 20 waiting, a new 25 moves past 20 and gives 30, 25, 20.
        auto place = offs.end();
        while (place != offs.begin() && (place - 1)->time < end) --place;
        offs.insert(place, {end, track.a[i]});
        break;
      }
      case FlatKind::kControl:
        at = message(at, time, 0xB0 + channel);
        *at++ = static_cast<char>(track.a[i]);
        *at++ = static_cast<char>(track.b[i]);
        break;
      case FlatKind::kProgram:
        at = message(at, time, 0xC0 + channel);
        *at++ = static_cast<char>(track.a[i]);
        break;
      case FlatKind::kPitchBend:
        at = message(at, time, 0xE0 + channel);
        *at++ = static_cast<char>(track.value[i] & 0xFF);
        *at++ = static_cast<char>(track.value[i] >> 8);
        break;
      default: {
        at = message(at, time, -1);
        lastStatus = -1;
        *at++ = '\xFF';
        if (track.kind[i] == FlatKind::kTempo) {
          Put(at, "\x51\x03");
          at[2] = static_cast<char>(track.value[i] >> 16);
          at[3] = static_cast<char>(track.value[i] >> 8);
          at[4] = static_cast<char>(track.value[i]);
          at += 5;
        } else if (track.kind[i] == FlatKind::kTimeSignature) {
          Put(at, "\x58\x04");
          at[2] = static_cast<char>(track.a[i]);
          at[3] = static_cast<char>(track.b[i]);
          at[4] = 24;
          at[5] = 8;
          at += 6;
        } else {
          *at++ = 0x01;
          *at++ = static_cast<char>(track.a[i]);
          std::memcpy(at, track.texts.data() + track.value[i], track.a[i]);
          at += track.a[i];
        }
        break;
      }
    }
    file.Advance(at);
  }
  // Ends the notes that outlast the last event.
  offsUpTo(INT32_MAX);
  at = file.Room();
  file.Advance(Put(at, "\x00\xFF\x2F\x00"));
  auto length = static_cast<uint32_t>(file.offset() - start);
  const char field[4] = {
      static_cast<char>(length >> 24), static_cast<char>(length >> 16),
      static_cast<char>(length >> 8), static_cast<char>(length)};
  file.Patch(start - 4, field);
}

// A negative value or one wider than its field, whole.
[[gnu::noinline]] char* PutWideNumber(char* at, int64_t value, int width) {
  std::string digits = std::to_string(value);
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad)
    *at++ = ' ';
  return std::copy(digits.begin(), digits.end(), at);
}

// value right-aligned in width characters, a wider or negative value
// written whole; writes up to 16 bytes from at.
inline char* PutNumber(char* at, int64_t value, int width) {
  // Ten to the power of the width, for widths up to 10. Width 0 sends every number to
  // PutWideNumber, which then writes it without padding.
  static constexpr int64_t kFieldLimit[] = {
      0,       10,       100,       1000,       10000,      100000,
      1000000, 10000000, 100000000, 1000000000, 10000000000};
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233"
      "34353637383940414243444546474849505152535455565758596061626364656667"
      "6869707172737475767778798081828384858687888990919293949596979899";
  if (value < 0 || value >= kFieldLimit[width])
    return PutWideNumber(at, value, width);
  // A fixed 16 bytes whatever the width. The surplus spaces are overwritten by what follows, so a
  // line must be written from left to right.
  Put(at, "                ");
  char* digit = at + width;
  auto rest = static_cast<uint32_t>(value);
  // Two digits at a time from the right: 1234 in width 8 puts "34" in the last two places, then
  // "12" before them.
  while (rest >= 100) {
    digit -= 2;
    std::memcpy(digit, kPairs + 2 * (rest % 100), 2);
    rest /= 100;
  }
  if (rest >= 10) {
    std::memcpy(digit - 2, kPairs + 2 * rest, 2);
  } else {
    digit[-1] = static_cast<char>('0' + rest);
  }
  return at + width;
}

void WriteTextBlock(const FlatTrack& track, int number, LeanFile& file) {
  // Built once, at the first call: each note name padded on the left to 5 characters, which no
  // name may exceed.
  static const std::array<std::array<char, 5>, 128> noteFields = [] {
    std::array<std::array<char, 5>, 128> fields;
    for (int n = 0; n < 128; ++n) {
      std::string name = NoteName(static_cast<uint8_t>(n));
      name.insert(0, 5 - name.size(), ' ');
      std::memcpy(fields[n].data(), name.data(), 5);
    }
    return fields;
  }();
  char* at = PutNumber(Put(file.Room(), "@Mtrk "), number, 2);
  at = PutNumber(Put(PutNumber(Put(at, "\r\n"), 0, 8), " @CH "), track.channel,
                 10);
  file.Advance(Put(at, "\r\n"));
  for (size_t i = 0; i < track.time.size(); ++i) {
    at = PutNumber(file.Room(), track.time[i], 8);
    switch (track.kind[i]) {
      case FlatKind::kNote:
        std::memcpy(at, noteFields[track.a[i] & 0x7F].data(), 5);
        at = PutNumber(PutNumber(at + 5, track.b[i], 10), track.value[i], 10);
        break;
      case FlatKind::kControl:
        at = PutNumber(PutNumber(Put(at, " CONT"), track.a[i], 10), track.b[i],
                       10);
        break;
      case FlatKind::kProgram:
        at = PutNumber(Put(at, " PROG"), track.a[i], 10);
        break;
      case FlatKind::kPitchBend:
        // The centre, bytes 0x00 0x40, is 16384 and prints 0; bytes 0x00 0x50 are 20480 and print
        // 2048.
        at = PutNumber(Put(at, "    ~"), (track.value[i] - 16384) / 2, 10);
        break;
      case FlatKind::kTempo:
        // Microseconds per quarter note become beats per minute: 500000 prints 120.
        at = PutNumber(Put(at, " @TEMPO "),
                       std::lround(60000000.0 / track.value[i]), 5);
        break;
      case FlatKind::kTimeSignature:
        // b holds the denominator as a power of two: 6 and 3 print 6/8.
        at = PutNumber(Put(PutNumber(Put(at, " @BEAT  "), track.a[i], 0), "/"),
                       1 << track.b[i], 0);
        break;
      case FlatKind::kText:
        at = Put(at, " @TXT ");
        std::memcpy(at, track.texts.data() + track.value[i], track.a[i]);
        at += track.a[i];
        break;
    }
    file.Advance(Put(at, "\r\n"));
  }
  file.Advance(Put(file.Room(), "@END\r\n\r\n"));
}

}  // namespace

std::vector<FlatTrack> FlatTracksOf(const std::string& midi) {
  std::vector<FlatTrack> tracks;
  MidiReader in(midi);
  // The header chunk: 4 bytes of tag, 4 of length, 6 of data.
  in.Skip(14);
  while (in.more(midi.size())) {
    in.Skip(4);
    size_t length = in.Fixed(4);
    size_t end = in.at() + length;
    tracks.push_back(ReadChunk(in, end));
    in.Skip(end - in.at());
  }
  return tracks;
}

int64_t WriteLean(const std::vector<FlatTrack>& tracks,
                  const std::string& base) {
  int64_t bytes = 0;
  {
    // The block ends this file's life early: the .MID is flushed and renamed before the .SLG is
    // opened.
    LeanFile midi(base + ".MID");
    char* at = midi.Room();
    std::memcpy(at, "MThd\0\0\0\6\0\1", 10);
    at[10] = static_cast<char>(tracks.size() >> 8);
    at[11] = static_cast<char>(tracks.size());
    at[12] = 0;
    at[13] = 96;
    midi.Advance(at + 14);
    for (const FlatTrack& track : tracks) WriteMidiChunk(track, midi);
    // The offset counts buffered bytes too, so it is the full size before the last flush.
    bytes += midi.offset();
  }
  LeanFile text(base + ".SLG");
  text.Advance(Put(text.Room(),
                   "%MIDIFILE ABSOLUTE FORM\r\n@MThd\r\n@FORMAT 1\r\n"
                   "@TIMEBASE 96\r\n@END\r\n"));
  for (size_t i = 0; i < tracks.size(); ++i)
    WriteTextBlock(tracks[i], static_cast<int>(i + 1), text);
  return bytes + text.offset();
}

}  // namespace vortan::bench
