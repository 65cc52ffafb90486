/*
 * Walks a MIDI file from front to back and returns a text for the first violation it meets.
 * MidiStructureProblem checks the header, then steps from chunk to chunk and gives each one's
 * bounds to TrackProblem, which parses the events. Both read through Reader, which yields nullopt
 * at its end instead of running on, so a truncated field surfaces as an ordinary problem. Offsets
 * in the messages count from the start of the file.
 */
#include "tests/support/midi_structure.h"

#include <cstdint>
#include <optional>

namespace vortan::test {
namespace {

// A cursor over the bytes from begin up to end. It holds a reference, so the string must outlive
// it, and end must not exceed the string's size, because Byte checks against end_ alone.
class Reader {
 public:
  Reader(const std::string& bytes, size_t begin, size_t end)
      : bytes_(bytes), at_(begin), end_(end) {}
  bool AtEnd() const { return at_ >= end_; }
  size_t position() const { return at_; }
  std::optional<uint8_t> Byte() {
    if (at_ >= end_) return std::nullopt;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  std::optional<uint32_t> BigEndian(int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      auto byte = Byte();
      if (!byte) return std::nullopt;
      value = value << 8 | *byte;
    }
    return value;
  }
  // A variable-length quantity of 1 to 4 bytes.
  std::optional<uint32_t> VarLen() {
    // Seven bits come from each byte: 81 48 gives 1 * 128 + 72 = 200. A fourth byte with its high
    // bit still set gives nullopt.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      auto byte = Byte();
      if (!byte) return std::nullopt;
      value = value << 7 | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  bool Skip(size_t count) {
    // Compares with what is left instead of adding first, so a huge count cannot overflow at_.
    if (end_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  const std::string& bytes_;
  size_t at_;
  size_t end_;
};

int DataBytesOf(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

std::string TrackProblem(const std::string& file, size_t begin, size_t end) {
  Reader track(file, begin, end);
  int runningStatus = -1;  // none
  bool endOfTrack = false;
  while (!track.AtEnd()) {
    const size_t start = track.position();
    auto where = [start] { return " at offset " + std::to_string(start); };
    // Tested before anything is read, so even a single byte after End-of-Track is reported.
    if (endOfTrack) return "event after End-of-Track" + where();
    if (!track.VarLen())
      return "delta time longer than 4 bytes or cut" + where();
    auto first = track.Byte();
    if (!first) return "event missing after delta time" + where();
    if (*first == 0xFF) {
      auto type = track.Byte();
      auto length = track.VarLen();
      if (!type || !length || !track.Skip(*length))
        return "meta event runs past its chunk" + where();
      if (*type == 0x2F) {
        if (*length != 0) return "End-of-Track with data" + where();
        endOfTrack = true;
      }
      // Meta and system exclusive events cancel running status; the next channel message needs its
      // own status byte.
      runningStatus = -1;
      continue;
    }
    if (*first == 0xF0 || *first == 0xF7) {
      auto length = track.VarLen();
      if (!length || !track.Skip(*length))
        return "system exclusive runs past its chunk" + where();
      runningStatus = -1;
      continue;
    }
    // FF, F0 and F7 were handled above, which leaves F1 to F6 and F8 to FE.
    if (*first >= 0xF0) return "system message in a file" + where();
    int dataBytes;
    if (*first & 0x80) {
      runningStatus = *first;
      dataBytes = DataBytesOf(*first);
    } else {
      if (runningStatus < 0)
        return "running status without a status byte" + where();
      // The byte already read is the first data byte. After 90 3C 40, an event starting with 3E
      // has 2 - 1 = 1 byte to come.
      dataBytes = DataBytesOf(static_cast<uint8_t>(runningStatus)) - 1;
    }
    for (int i = 0; i < dataBytes; ++i) {
      auto data = track.Byte();
      if (!data) return "channel message cut" + where();
      if (*data & 0x80) return "data byte above 127" + where();
    }
  }
  if (!endOfTrack)
    return "chunk at " + std::to_string(begin) +
           " does not end with End-of-Track";
  return "";
}

}  // namespace

std::string MidiStructureProblem(const std::string& file) {
  Reader header(file, 0, file.size());
  if (file.compare(0, 4, "MThd") != 0) return "no MThd chunk";
  header.Skip(4);
  // A missing value also compares unequal, so a header cut short is reported here or in the checks
  // below. The fields must be read in this order.
  if (header.BigEndian(4) != 6u) return "MThd length is not 6";
  if (header.BigEndian(2) != 1u) return "not format 1";
  auto declared = header.BigEndian(2);
  if (header.BigEndian(2) != 96u) return "division is not 96";
  uint32_t chunks = 0;
  size_t at = 14;
  while (at < file.size()) {
    // With at least 8 bytes left, the length read below is certain to have a value.
    if (file.size() - at < 8 || file.compare(at, 4, "MTrk") != 0)
      return "no MTrk chunk at offset " + std::to_string(at);
    Reader length(file, at + 4, at + 8);
    uint32_t size = *length.BigEndian(4);
    if (file.size() - at - 8 < size)
      return "chunk at " + std::to_string(at) + " runs past the end";
    std::string problem = TrackProblem(file, at + 8, at + 8 + size);
    if (!problem.empty()) return problem;
    at += 8 + size;
    ++chunks;
  }
  // The count can be judged only now, after the chunks have been walked.
  if (!declared || *declared != chunks)
    return "MThd declares " + std::to_string(declared.value_or(0)) +
           " tracks, the file holds " + std::to_string(chunks);
  return "";
}

}  // namespace vortan::test
