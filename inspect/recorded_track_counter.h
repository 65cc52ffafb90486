#pragma once

#include <string>
#include <vector>

#include "inspect/capture_info.h"
#include "output/track_writer.h"

namespace vortan {

// A writer that keeps no result, only the facts of each track handed to it:
// put in a run's output, it collects the recorded tracks as the conversion
// makes them, in output order.
class RecordedTrackCounter : public TrackWriter {
 public:
  explicit RecordedTrackCounter(std::vector<RecordedTrackInfo>& tracks)
      : tracks_(tracks) {}

  std::string extension() const override { return ".info"; }
  void AppendHeader(uint16_t, ByteSink&) override {}
  void AppendTrack(const Track& track, int position, ByteSink&) override;

 private:
  std::vector<RecordedTrackInfo>& tracks_;
};

}  // namespace vortan
