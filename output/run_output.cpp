#include "output/run_output.h"

#include <stdexcept>

namespace vortan {
namespace {

// Room reserved at once for the encoded tracks of one result: memory is
// taken only where bytes are written, and a growing track never has its
// bytes moved to a larger buffer (nor the pages of both touched).
constexpr size_t kTrackRoom = size_t{8} << 20;

void ReserveTrackRoom(std::string& out) {
  if (out.capacity() < kTrackRoom) out.reserve(kTrackRoom);
}

}  // namespace

RunOutput::RunOutput(FileSystem& fs, std::string outputBase,
                     std::vector<std::unique_ptr<TrackWriter>> writers)
    : fs_(fs), outputBase_(std::move(outputBase)) {
  for (std::unique_ptr<TrackWriter>& writer : writers)
    results_.push_back(Result{std::move(writer), {}, std::nullopt});
}

void RunOutput::AddTrack(const Track& track) { Add(track, ++tracksAdded_); }

void RunOutput::StartResults(uint16_t trackCount) {
  if (trackCount_ >= 0) throw std::logic_error("the results are started");
  trackCount_ = trackCount;
  for (Result& result : results_)
    result.file.emplace(fs_, outputBase_ + result.writer->extension());
  ReserveTrackRoom(piece_);
  for (Result& result : results_) {
    piece_.clear();
    result.writer->AppendHeader(trackCount, piece_);
    result.file->file().Write(piece_);
  }
}

void RunOutput::AddConductorTrack(const Track& track) {
  if (trackCount_ < 0 || conductorWritten_)
    throw std::logic_error("the conductor track comes once, after the headers");
  conductorWritten_ = true;
  Add(track, 0);
  for (Result& result : results_) {
    result.file->file().Write(result.waiting);
    // The buffer with the most memory in use takes the pieces to come.
    if (result.waiting.size() > piece_.size()) piece_.swap(result.waiting);
    std::string().swap(result.waiting);
    result.file->StartWriteback();
  }
}

void RunOutput::Commit() {
  if (!conductorWritten_ || tracksAdded_ + 1 != trackCount_)
    throw std::logic_error("the results do not hold the tracks announced");
  std::vector<StagedFile*> files;
  for (Result& result : results_) files.push_back(&*result.file);
  CommitAll(files);
}

void RunOutput::Add(const Track& track, int position) {
  for (Result& result : results_) {
    if (!conductorWritten_) {
      ReserveTrackRoom(result.waiting);
      result.writer->AppendTrack(track, position, result.waiting);
      continue;
    }
    piece_.clear();
    result.writer->AppendTrack(track, position, piece_);
    result.file->file().Write(piece_);
    // The disk writes the track while the next one is made (the conductor
    // track is sent on with the waiting tracks behind it).
    if (position != 0) result.file->StartWriteback();
  }
}

}  // namespace vortan
