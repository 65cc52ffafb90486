#include "track/track_data_decoder.h"

#include <algorithm>
#include <limits>
#include <string>

#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr uint8_t kMaxDataByte = 127;
constexpr int64_t kMaxTime = std::numeric_limits<int32_t>::max();

uint8_t Data(uint8_t byte) { return byte & 0x7F; }

// The stream being decoded: the pending time, the absolute time reached and
// where the events so far end. Every event must stay within the 32-bit
// times of a track; time still pending at the end byte is dropped, however
// long it is.
class StreamDecoder {
 public:
  StreamDecoder(BinaryFile& file, Track& track, int64_t endTime)
      : file_(file), track_(track), endTime_(endTime) {}

  int32_t Run() {
    for (uint8_t code = file_.ReadByte(); code != kStreamEnd;
         code = file_.ReadByte()) {
      Decode(code);
      if (reachedEnd_) break;
    }
    return static_cast<int32_t>(end_);
  }

 private:
  void Decode(uint8_t code) {
    uint8_t operands[kMaxOperandCount];
    for (int i = 0; i < StreamOperandCount(code); ++i)
      operands[i] = file_.ReadByte();
    if (IsEventCode(code) && time_ + pending_ >= endTime_) {
      reachedEnd_ = true;
      return;
    }
    if (code < 0x80) return;
    if (code < 0xA0) return AddTime(code & 0x1F);
    if (code < 0xC0) return AddTime((code & 0x1F) * 128 + Data(operands[0]));
    if (code < 0xD0) return AddNote(code & 0x0F, operands);
    if (code < 0xE0)
      return AddNote((code & 0x0F) * 128 + Data(operands[0]), operands + 1);
    if (code < 0xF0) {
      int32_t duration = (code & 0x0F) * 1024 + Data(operands[0]) * 128;
      return AddNote(duration + Data(operands[1]), operands + 2);
    }
    switch (code) {
      case kControlCode:
        track_.AddControl(TakePending(0), Data(operands[0]), Data(operands[1]));
        return;
      case kProgramCode:
        track_.AddProgram(TakePending(0), Data(operands[0]));
        return;
      case kPitchBendCode: {
        // The low byte is not used.
        uint8_t high = std::min(operands[1], kMaxDataByte);
        track_.AddPitchBend(TakePending(0), static_cast<uint16_t>(high * 256));
        return;
      }
      default:
        return;  // the other 0xFx codes are ignored
    }
  }

  void AddTime(int32_t ticks) { pending_ += ticks; }

  // A note of duration whose last two operands, note and velocity, are at
  // noteAndVelocity.
  void AddNote(int32_t duration, const uint8_t* noteAndVelocity) {
    uint8_t note = Data(noteAndVelocity[0]);
    uint8_t velocity = Data(noteAndVelocity[1]);
    int32_t delta = TakePending(duration);
    track_.AddNote(delta, duration, note, kNoSourceNote, velocity);
  }

  // The pending time as the next event's delta; the event may last duration.
  int32_t TakePending(int32_t duration) {
    CheckTime(time_ + pending_ + duration);
    int32_t delta = static_cast<int32_t>(pending_);
    time_ += pending_;
    pending_ = 0;
    end_ = std::max(end_, time_ + duration);
    return delta;
  }

  void CheckTime(int64_t time) const {
    if (time > kMaxTime)
      throw VortanError(kGeneralFailure, "the event stream in " + file_.name() +
                                             " runs longer than " +
                                             std::to_string(kMaxTime) +
                                             " ticks");
  }

  BinaryFile& file_;
  Track& track_;
  int64_t endTime_;
  bool reachedEnd_ = false;
  int64_t pending_ = 0;
  int64_t time_ = 0;
  int64_t end_ = 0;
};

}  // namespace

int32_t DecodeTrackData(BinaryFile& file, int64_t position, Track& track,
                        int64_t endTime) {
  file.Seek(position);
  return StreamDecoder(file, track, endTime).Run();
}

}  // namespace vortan
