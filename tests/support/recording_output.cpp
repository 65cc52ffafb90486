/*
 * Captures tracks as strings instead of result files. RecordingOutput shares its two strings with
 * a writer that it hands to the run output, so whatever the output sends to that writer can be
 * read at once through the accessors. The sink that the output offers for a result file receives
 * nothing.
 */
#include "tests/support/recording_output.h"

#include <memory>
#include <vector>

#include "output/midi_writer.h"
#include "output/slg_writer.h"

namespace vortan::test {
namespace {

// Appends each track in both forms to the two strings.
class RecordingWriter : public TrackWriter {
 public:
  RecordingWriter(std::shared_ptr<std::string> text,
                  std::shared_ptr<std::string> midi)
      : text_(std::move(text)), midi_(std::move(midi)) {}

  std::string extension() const override { return ".REC"; }
  void AppendHeader(uint16_t, ByteSink&) override {}
  void AppendTrack(const Track& track, int, ByteSink&) override {
    AppendTrackText(track, 0, *text_);
    AppendMidiChunk(track, 0, *midi_);
  }

 private:
  std::shared_ptr<std::string> text_;
  std::shared_ptr<std::string> midi_;
};

std::vector<std::unique_ptr<TrackWriter>> Recorder(
    std::shared_ptr<std::string> text, std::shared_ptr<std::string> midi) {
  std::vector<std::unique_ptr<TrackWriter>> writers;
  writers.push_back(std::make_unique<RecordingWriter>(text, midi));
  return writers;
}

}  // namespace

// The strings and fs_ are declared before output_, so they exist when its constructor takes them.
RecordingOutput::RecordingOutput()
    : output_(fs_, "recorded", Recorder(text_, midi_)) {
  output_.StartResults(0);
}

}  // namespace vortan::test
