/*
 * Carries encoded tracks to the staged result files and keeps them in file order. Tracks reach the
 * writers through Add() or a TrackInParts, and SinkFor() picks memory until the conductor track is
 * written, the file from then on. StartResults(), AddConductorTrack() and Commit() must come in
 * that order, while other tracks may be added at any point before Commit().
 */
#include "output/run_output.h"

#include <algorithm>
#include <stdexcept>

namespace vortan {
namespace {

// The text form of a recorded note takes some 35 bytes, and a note at least
// 3 bytes of song data.
constexpr int64_t kWaitingBytesPerSongByte = 16;
constexpr size_t kSmallestWaitingRoom = size_t{64} << 10;

}  // namespace

size_t RunOutput::WaitingRoomFor(int64_t songBytes) {
  // 1000 song bytes give 16000, raised to 65536; 100000 give 1600000, kept as it is; from 524288
  // on the largest room is taken.
  int64_t room = std::clamp<int64_t>(songBytes * kWaitingBytesPerSongByte,
                                     static_cast<int64_t>(kSmallestWaitingRoom),
                                     static_cast<int64_t>(kLargestWaitingRoom));
  return static_cast<size_t>(room);
}

RunOutput::RunOutput(FileSystem& fs, std::string outputBase,
                     std::vector<std::unique_ptr<TrackWriter>> writers,
                     size_t waitingRoom)
    : fs_(fs), outputBase_(std::move(outputBase)) {
  for (std::unique_ptr<TrackWriter>& writer : writers)
    results_.push_back(Result{std::move(writer), MemorySink(waitingRoom),
                              std::nullopt, nullptr});
}

void RunOutput::AddTrack(Track& track) { Add(track, ++tracksAdded_); }

RunOutput::TrackInParts RunOutput::StartTrack() {
  return TrackInParts(*this, ++tracksAdded_);
}

RunOutput::TrackInParts::TrackInParts(RunOutput& output, int position)
    : output_(output), position_(position) {
  // The parts are written as they come when one writer writes both
  // results in its walk.
  std::vector<Result>& results = output.results_;
  // The encoding keeps the sinks picked here until Finish(), so the conductor track, which changes
  // SinkFor()'s choice and releases the waiting memory, must not be added in between.
  if (results.size() == 2)
    encoding_ = results[0].writer->StartTrackWith(
        position, output.SinkFor(results[0], position), *results[1].writer,
        output.SinkFor(results[1], position));
  if (!encoding_) whole_ = std::make_unique<Track>();
}

int32_t RunOutput::TrackInParts::Append(int32_t delta, Track& part) {
  if (!encoding_) return whole_->AppendContents(delta, part);
  if (part.head()->next == part.end()) return 0;
  // The gap goes into the first element, so the encoders count it and Drain() returns it in the
  // total: delta 10 before deltas 0 and 5 gives 15.
  part.head()->next->delta += delta;
  return encoding_->Drain(part);
}

void RunOutput::TrackInParts::Finish() {
  if (encoding_) {
    encoding_->Finish();
  } else {
    output_.Add(*whole_, position_);
  }
}

void RunOutput::StartResults(uint16_t trackCount) {
  if (trackCount_ >= 0) throw std::logic_error("the results are started");
  trackCount_ = trackCount;
  // The results share one folder: one opening of it for the run.
  std::shared_ptr<Folder> folder;
  for (Result& result : results_) {
    std::string path = outputBase_ + result.writer->extension();
    if (!folder) folder = OpenResultFolder(fs_, path);
    result.file.emplace(folder, std::move(path));
  }
  for (Result& result : results_) {
    result.sink = std::make_unique<FileSink>(result.file->file());
    result.writer->AppendHeader(trackCount, *result.sink);
  }
}

void RunOutput::AddConductorTrack(Track& track) {
  if (trackCount_ < 0 || conductorWritten_)
    throw std::logic_error("the conductor track comes once, after the headers");
  conductorWritten_ = true;
  Add(track, 0);
  // The waiting tracks follow the conductor track in the order they were encoded; from here on
  // SinkFor() hands out the file.
  for (Result& result : results_) {
    result.sink->Put(result.waiting.view());
    result.waiting.Release();
  }
}

void RunOutput::Commit() {
  // trackCount_ includes the conductor track: 3 announced means 2 added.
  if (!conductorWritten_ || tracksAdded_ + 1 != trackCount_)
    throw std::logic_error("the results do not hold the tracks announced");
  std::vector<StagedFile*> files;
  for (Result& result : results_) {
    result.sink->Flush();
    files.push_back(&*result.file);
  }
  CommitAll(files);
}

ByteSink& RunOutput::SinkFor(Result& result, int position) {
  if (conductorWritten_ || position == 0) return *result.sink;
  return result.waiting;
}

void RunOutput::Add(Track& track, int position) {
  for (size_t i = 0; i < results_.size(); ++i) {
    Result& result = results_[i];
    ByteSink& out = SinkFor(result, position);
    if (i + 1 < results_.size()) {
      Result& next = results_[i + 1];
      // Draining empties the track, so it is allowed only when no writer after this pair still
      // needs it; with two results that holds at i = 0.
      bool last = i + 2 == results_.size();
      if (result.writer->AppendTrackWith(track, position, out, *next.writer,
                                         SinkFor(next, position), last)) {
        ++i;
        continue;
      }
    }
    result.writer->AppendTrack(track, position, out);
  }
}

}  // namespace vortan
