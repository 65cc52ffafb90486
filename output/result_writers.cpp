#include "output/result_writers.h"

#include "output/midi_chunk_encoder.h"
#include "output/midi_writer.h"
#include "output/slg_writer.h"
#include "output/text_block_encoder.h"

namespace vortan {
namespace {

// The tracks after the first reach the text form through a line buffer of
// 255 characters, which cuts a longer line; the conductor track does not.
class SlgTrackWriter : public TrackWriter {
 public:
  explicit SlgTrackWriter(int32_t startTime) : startTime_(startTime) {}

  std::string extension() const override { return ".SLG"; }
  void AppendHeader(uint16_t, ByteSink& out) override { AppendSlgHeader(out); }
  void AppendTrack(const Track& track, int position, ByteSink& out) override {
    AppendTrackText(track, startTime_, out, MaxLineLength(position));
  }

  TextBlockEncoder Encoder(int position, ByteSink& out) const {
    return TextBlockEncoder(out, startTime_, MaxLineLength(position));
  }

 private:
  static constexpr size_t kMaxCopiedLine = 255;

  static size_t MaxLineLength(int position) {
    return position == 0 ? kNoLineLimit : kMaxCopiedLine;
  }

  int32_t startTime_;
};

// Followed by the text writer, it writes both forms of a track in one walk
// over the track's list.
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
  bool AppendTrackWith(Track& track, int position, ByteSink& out,
                       TrackWriter& next, ByteSink& nextOut,
                       bool drain) override {
    auto* slg = dynamic_cast<SlgTrackWriter*>(&next);
    if (slg == nullptr) return false;
    MidiChunkEncoder midi(out, startTime_);
    TextBlockEncoder text = slg->Encoder(position, nextOut);
    auto both = [&](const TrackEvent& e) {
      midi.Add(e);
      text.Add(e);
    };
    if (drain) {
      track.Drain(both);
    } else {
      for (const TrackEvent* e = track.head()->next; e != track.end();
           e = e->next)
        both(*e);
    }
    midi.Finish();
    text.Finish();
    return true;
  }

 private:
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
