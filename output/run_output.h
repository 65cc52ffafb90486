#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "io/staged_file.h"
#include "output/file_sink.h"
#include "output/memory_sink.h"
#include "output/track_writer.h"
#include "track/track.h"

namespace vortan {

// The results of one run, outputBase + each writer's extension, and all
// they need on the way. Stages hand it their finished tracks; the results
// hold the header, the conductor track, then the other tracks in the order
// they were added, whatever the order in which they arrive: tracks added
// before the conductor track wait in memory, encoded. The results are
// written under private temporary names beside their final paths and
// replace the final files only in Commit(); a RunOutput that goes without
// Commit() leaves nothing behind.
class RunOutput {
 public:
  // waitingRoom: the first block for the tracks that wait for the
  // conductor track (it grows when they need more).
  RunOutput(FileSystem& fs, std::string outputBase,
            std::vector<std::unique_ptr<TrackWriter>> writers,
            size_t waitingRoom = kLargestWaitingRoom);

  // The waiting room for tracks decoded from songBytes bytes of song data:
  // large enough that they never move to a larger block, and small for a
  // short song, which then takes no block of its own from the system.
  static size_t WaitingRoomFor(int64_t songBytes);
  static constexpr size_t kLargestWaitingRoom = size_t{8} << 20;

  // A track that follows the conductor track in the results. The track may
  // be left empty: its events are freed as they are written where the
  // writers can.
  void AddTrack(Track& track);

  // A track that follows the conductor track, handed over as parts of its
  // list in order while it is made. Where the writers can, each part is
  // written and freed as it comes, so that the whole track is never held;
  // otherwise the parts are gathered into the track and it is added whole
  // by Finish(). No other track is added while one is open.
  class TrackInParts {
   public:
    // Moves the elements of part behind those handed over before, as
    // Track::AppendContents does, for parts whose times do not go back
    // (delta and every delta of part 0 or more): the first element at delta
    // from the last one before it. part is left empty. Returns the time
    // from the last element before to the last one now (0, and nothing
    // moved, for an empty part).
    int32_t Append(int32_t delta, Track& part);
    // The track is complete: it takes its place in the results.
    void Finish();

   private:
    friend class RunOutput;
    TrackInParts(RunOutput& output, int position);

    RunOutput& output_;
    int position_;
    std::unique_ptr<PairedTrackEncoding> encoding_;
    std::unique_ptr<Track> whole_;  // when the parts cannot be written
  };
  TrackInParts StartTrack();
  // Creates the results and writes their headers for trackCount tracks;
  // once, before the conductor track. Throws IoError naming the result
  // when one cannot be created.
  void StartResults(uint16_t trackCount);
  // The first track of the results, after StartResults(); left empty as by
  // AddTrack().
  void AddConductorTrack(Track& track);
  // Writes out every result, then puts them all in place; when one cannot
  // be written (a full disk) none replaces its final file.
  void Commit();

 private:
  struct Result {
    std::unique_ptr<TrackWriter> writer;
    MemorySink waiting;  // tracks encoded ahead of the conductor track
    std::optional<StagedFile> file;
    std::unique_ptr<FileSink> sink;  // into the file, once it is created
  };

  // Hands the track to every writer; a writer that can also writes the
  // next one's piece in its walk over the track, and the last walk frees
  // what it has written.
  void Add(Track& track, int position);
  // Where a track at position goes: the result's file, or memory while it
  // waits for the conductor track.
  ByteSink& SinkFor(Result& result, int position);

  FileSystem& fs_;
  std::string outputBase_;
  std::vector<Result> results_;
  int trackCount_ = -1;
  int tracksAdded_ = 0;  // after the conductor track
  bool conductorWritten_ = false;
};

}  // namespace vortan
