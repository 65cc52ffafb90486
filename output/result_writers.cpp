#include "output/result_writers.h"

#include "output/midi_writer.h"
#include "output/slg_writer.h"

namespace vortan {
namespace {

class MidiTrackWriter : public TrackWriter {
 public:
  explicit MidiTrackWriter(int32_t startTime) : startTime_(startTime) {}

  std::string extension() const override { return ".MID"; }
  void AppendHeader(uint16_t trackCount, ByteSink& out) override {
    AppendMidiHeader(trackCount, out);
  }
  void AppendTrack(const Track& track, int, ByteSink& out) override {
    AppendMidiChunk(track, startTime_, out);
  }

 private:
  int32_t startTime_;
};

// The tracks after the first reach the text form through a line buffer of
// 255 characters, which cuts a longer line; the conductor track does not.
class SlgTrackWriter : public TrackWriter {
 public:
  explicit SlgTrackWriter(int32_t startTime) : startTime_(startTime) {}

  std::string extension() const override { return ".SLG"; }
  void AppendHeader(uint16_t, ByteSink& out) override { AppendSlgHeader(out); }
  void AppendTrack(const Track& track, int position, ByteSink& out) override {
    AppendTrackText(track, startTime_, out,
                    position == 0 ? kNoLineLimit : kMaxCopiedLine);
  }

 private:
  static constexpr size_t kMaxCopiedLine = 255;
  int32_t startTime_;
};

}  // namespace

std::vector<std::unique_ptr<TrackWriter>> ResultWriters(int32_t startTime,
                                                        const DawMarks* daw) {
  std::vector<std::unique_ptr<TrackWriter>> writers;
  if (daw)
    writers.push_back(MakeDawMidiWriter(startTime, *daw));
  else
    writers.push_back(std::make_unique<MidiTrackWriter>(startTime));
  writers.push_back(std::make_unique<SlgTrackWriter>(startTime));
  return writers;
}

}  // namespace vortan
