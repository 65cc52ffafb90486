/*
 * Walks the events of a track and appends one RecordedTrackInfo with its channel, first program,
 * counts, notes and end tick, summing the delta times into absolute ones on the way.
 */
#include "inspect/recorded_track_counter.h"

#include <algorithm>

namespace vortan {

void RecordedTrackCounter::AppendTrack(const Track& track, int, ByteSink&) {
  RecordedTrackInfo info;
  bool programSeen = false;
  int64_t time = 0;
  for (const TrackEvent* e = track.head()->next; e != track.end();
       e = e->next) {
    // Added before the switch, so that the track number event, which skips the rest of the loop,
    // still moves the time on.
    time += e->delta;
    int64_t end = time;
    switch (e->kind) {
      case EventKind::kTrackNumber:
        info.track = static_cast<const TrackNumberEvent*>(e)->number;
        continue;  // the track's name, not one of its events
      case EventKind::kChannel:
        info.channel = static_cast<const ChannelEvent*>(e)->channel;
        break;
      case EventKind::kProgram:
        // The first program is the one from the song header.
        if (!programSeen)
          info.program = static_cast<const ProgramEvent*>(e)->program;
        programSeen = true;
        break;
      case EventKind::kNote:
        ++info.notes;
        end += std::max(e->duration, 0);
        info.noteList.push_back(
            NoteInfo{static_cast<int32_t>(time), std::max(e->duration, 0),
                     static_cast<const NoteEvent*>(e)->note});
        break;
      default:
        break;
    }
    ++info.events;
    // A maximum, because a long early note can outlast the last event.
    info.endTick = static_cast<int32_t>(std::max<int64_t>(info.endTick, end));
  }
  tracks_.push_back(info);
}

}  // namespace vortan
