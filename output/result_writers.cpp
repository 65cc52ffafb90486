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

// The MIDI and text forms of one track, encoded in the same walk.
class MidiAndTextEncoding : public PairedTrackEncoding {
 public:
  MidiAndTextEncoding(ByteSink& midiOut, int32_t startTime,
                      TextBlockEncoder text)
      : midi_(midiOut, startTime), text_(text) {}

  // Each element is destroyed as soon as both forms hold it.
  int32_t Drain(Track& part) override {
    int32_t time = 0;
    part.Drain([&](const TrackEvent& e) {
      time += e.delta;
      midi_.Add(e);
      text_.Add(e);
    });
    return time;
  }

  void Walk(const Track& track) {
    for (const TrackEvent* e = track.head()->next; e != track.end();
         e = e->next) {
      midi_.Add(*e);
      text_.Add(*e);
    }
  }

  void Finish() override {
    midi_.Finish();
    text_.Finish();
  }

 private:
  MidiChunkEncoder midi_;
  TextBlockEncoder text_;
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
    MidiAndTextEncoding both(out, startTime_, slg->Encoder(position, nextOut));
    if (drain) {
      both.Drain(track);
    } else {
      both.Walk(track);
    }
    both.Finish();
    return true;
  }
  std::unique_ptr<PairedTrackEncoding> StartTrackWith(
      int position, ByteSink& out, TrackWriter& next,
      ByteSink& nextOut) override {
    auto* slg = dynamic_cast<SlgTrackWriter*>(&next);
    if (slg == nullptr) return nullptr;
    return std::make_unique<MidiAndTextEncoding>(
        out, startTime_, slg->Encoder(position, nextOut));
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
