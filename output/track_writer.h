#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "output/byte_sink.h"
#include "track/track.h"

namespace vortan {

// Both pieces of one track as a writer and the writer after it encode
// them, fed the track's elements in order, a part of the list at a time.
class PairedTrackEncoding {
 public:
  virtual ~PairedTrackEncoding() = default;
  // Encodes the elements of part after those fed before and destroys them,
  // leaving part empty. Returns the time of part's last element counted
  // from the element fed before it (0 for an empty part).
  virtual int32_t Drain(Track& part) = 0;
  // Ends both pieces.
  virtual void Finish() = 0;
};

// One output format of a run. Its result is a header followed by one piece
// per track in file order; the run's output asks for the header once, when
// the track count is final, and for each track once, as the track is
// finished, and places the pieces itself.
class TrackWriter {
 public:
  virtual ~TrackWriter() = default;

  // The result's extension, e.g. ".MID".
  virtual std::string extension() const = 0;
  // Appends the start of a result that holds trackCount tracks.
  virtual void AppendHeader(uint16_t trackCount, ByteSink& out) = 0;
  // Appends the piece of one finished track. position is the
  // track's place in the result: 0 for the first track, the conductor.
  virtual void AppendTrack(const Track& track, int position, ByteSink& out) = 0;
  // Appends this writer's piece of the track to out and, in the same walk
  // over its list, the piece of the writer after it, next, to nextOut; with
  // drain, each element is destroyed as soon as both pieces hold it, and the
  // track is left empty. False, with nothing appended or destroyed, when
  // this writer cannot do next's part.
  virtual bool AppendTrackWith(Track& /*track*/, int /*position*/,
                               ByteSink& /*out*/, TrackWriter& /*next*/,
                               ByteSink& /*nextOut*/, bool /*drain*/) {
    return false;
  }
  // The same as AppendTrackWith with drain, for a track whose list is
  // handed over in parts as it is made; null when this writer cannot do
  // next's part.
  virtual std::unique_ptr<PairedTrackEncoding> StartTrackWith(
      int /*position*/, ByteSink& /*out*/, TrackWriter& /*next*/,
      ByteSink& /*nextOut*/) {
    return nullptr;
  }
};

}  // namespace vortan
