#include "accomp/accompaniment_renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "accomp/pattern_cache.h"
#include "accomp/play_chords.h"
#include "io/vortan_error.h"
#include "track/chord_changes.h"
#include "track/chord_mapping.h"
#include "track/track.h"

namespace vortan {
namespace {

struct PartSetting {
  uint8_t trackNumber;
  uint8_t channel;  // 1-based
  MappingKind mapping;
};
// By part: the two chord parts, the bass part, the drum part.
constexpr PartSetting kPartSettings[kPartCount] = {
    {6, 5, MappingKind::kChordPart},
    {7, 6, MappingKind::kChordPart},
    {8, 7, MappingKind::kBassPart},
    {9, 10, MappingKind::kUnmapped}};

uint8_t DataByte(int value) {
  return static_cast<uint8_t>(std::min(value, 127));
}

// The distinct times of a play's chord changes, in order.
std::vector<int32_t> ChordTimes(const std::vector<ChordChange>& changes) {
  std::vector<int32_t> times;
  times.reserve(changes.size());
  for (const ChordChange& change : changes) times.push_back(change.time);
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

// What a play of a part adds to its output track: the events of the play
// copy and the notes that the chord mapping will add to it.
struct PlayCount {
  int64_t events = 0;
  int64_t splits = 0;
};

// The part as it sounds in a play of length ticks, into copy unless it is
// null: copies of the notes, control changes, program changes and pitch
// bends, with notes that sound past length shortened and nothing at length
// or later. A note is split once at every
// chord time that falls inside it (chordTimes: distinct, in order); the
// splits are counted here, before the mapping makes them, so that a song
// over the event limit is refused first.
PlayCount CopyUpTo(const Track& part, int32_t length,
                   const std::vector<int32_t>& chordTimes, Track* copy) {
  PlayCount count;
  int32_t time = 0;
  // The first chord time after the current time. The times of a part do not
  // decrease, so it only moves on; most notes end before it.
  auto nextChord = chordTimes.begin();
  for (const TrackEvent* e = part.head()->next; e != part.end(); e = e->next) {
    switch (e->kind) {
      case EventKind::kNote:
      case EventKind::kControl:
      case EventKind::kProgram:
      case EventKind::kPitchBend:
        break;
      default:
        continue;  // not copied, nor is its delta
    }
    time += e->delta;
    if (time >= length) break;
    ++count.events;
    if (e->kind == EventKind::kNote) {
      auto note = static_cast<const NoteEvent*>(e);
      int32_t duration = std::min(note->duration, length - time);
      if (copy != nullptr)
        copy->AddNote(e->delta, duration, note->note, note->sourceNote,
                      note->velocity);
      if (nextChord != chordTimes.begin() && *(nextChord - 1) > time)
        nextChord = chordTimes.begin();  // the time went back
      while (nextChord != chordTimes.end() && *nextChord <= time) ++nextChord;
      int64_t end = int64_t{time} + duration;
      if (nextChord == chordTimes.end() || *nextChord >= end) continue;
      count.splits +=
          std::lower_bound(nextChord, chordTimes.end(), end) - nextChord;
    } else if (copy == nullptr) {
      continue;
    } else if (e->kind == EventKind::kControl) {
      auto control = static_cast<const ControlEvent*>(e);
      copy->AddControl(e->delta, control->controller, control->value);
    } else if (e->kind == EventKind::kProgram) {
      copy->AddProgram(e->delta, static_cast<const ProgramEvent*>(e)->program);
    } else {
      copy->AddPitchBend(e->delta,
                         static_cast<const PitchBendEvent*>(e)->value);
    }
  }
  return count;
}

// One play of a pattern start: measures g to g + n - 1, span ticks.
struct Play {
  int g;
  int n;
  int32_t span;
  int32_t measureLength;
};

// The decoded pattern that a pattern start plays; null when it is missing.
const PatternParts* PatternOf(const MeasureRecord& start,
                              PatternLibrary& library, PatternCache& cache) {
  return library.HasPattern(start.section, start.pattern)
             ? &cache.Get(start.section, start.pattern)
             : nullptr;
}

// The pattern starts of the measure table in order, each with its plays:
// up to the next measure that names a pattern or section, each play up to
// the next bar index 0. Listed once, as every track walks them.
struct PatternStart {
  const MeasureRecord* start;
  size_t firstPlay;  // in PlayList::plays
  size_t playCount;
};
struct PlayList {
  std::vector<PatternStart> starts;
  std::vector<Play> plays;
};

PlayList ListPlays(const MeasureTable& table) {
  PlayList list;
  int m = 1;
  while (m <= table.count()) {
    const MeasureRecord& start = table.Measure(m);
    int32_t measureLength = MeasureLength(start);
    PatternStart& listed =
        list.starts.emplace_back(PatternStart{&start, list.plays.size(), 0});
    int g = m;
    while (g <= table.count() && (g == m || table.Measure(g).NamesNothing())) {
      int n = 1;
      while (g + n <= table.count() && table.Measure(g + n).barIndex != 0) ++n;
      list.plays.push_back(Play{g, n, n * measureLength, measureLength});
      ++listed.playCount;
      g += n;
    }
    m = g;
  }
  return list;
}

// Walks the pattern starts in order, calling onStart(start) for each, which
// returns the pattern it plays (null when it is missing), and then
// onPlay(parts, play) for each of its plays.
template <typename OnStart, typename OnPlay>
void ForEachPlay(const PlayList& list, OnStart onStart, OnPlay onPlay) {
  for (const PatternStart& start : list.starts) {
    const PatternParts* parts = onStart(*start.start);
    for (size_t i = 0; i < start.playCount; ++i)
      onPlay(parts, list.plays[start.firstPlay + i]);
  }
}

// Tells the cache every play of every present pattern, before it decodes
// any.
void TellPlays(const PlayList& plays, const PatternLibrary& library,
               PatternCache& cache) {
  const MeasureRecord* playing = nullptr;
  ForEachPlay(
      plays,
      [&](const MeasureRecord& start) -> const PatternParts* {
        playing =
            library.HasPattern(start.section, start.pattern) ? &start : nullptr;
        return nullptr;
      },
      [&](const PatternParts*, const Play& play) {
        if (playing != nullptr)
          cache.Plays(playing->section, playing->pattern, play.span);
      });
}

// Output track r as the plays lay it out, handed to track as it is made:
// its set-up events, then for each pattern start that has part r a program
// change and the part's plays, each cut at its span and mapped onto its
// chords. Each play is made as a track of its own and handed over at once,
// while its elements are still in the cache: the same list as nesting every
// play and flattening the whole, for a play's elements all come before its
// span ends, and so before whatever comes after it. playChanges: the chord
// changes of every play that has a pattern, in order.
void RenderPart(const SongHeader& header, const PlayList& plays,
                PatternLibrary& library, PatternCache& cache,
                const std::vector<std::vector<ChordChange>>& playChanges, int r,
                RunOutput::TrackInParts& track) {
  Track setUp;
  setUp.AddTrackNumber(0, kPartSettings[r].trackNumber);
  setUp.AddChannel(0, kPartSettings[r].channel);
  setUp.AddControl(0, 7, DataByte(header.PartVolume(kParts[r])));
  setUp.AddControl(0, 10, DataByte(header.PartPan(kParts[r]) * 8));
  track.Append(0, setUp);
  int32_t pending = 0;  // time since the last event of the track
  size_t played = 0;
  ForEachPlay(
      plays,
      [&](const MeasureRecord& start) {
        const PatternParts* parts = PatternOf(start, library, cache);
        if (parts != nullptr && parts->present[r]) {
          Track program;
          program.AddProgram(0, parts->programs[r]);
          pending -= track.Append(pending, program);
        }
        return parts;
      },
      [&](const PatternParts* parts, const Play& play) {
        if (parts != nullptr) {
          const std::vector<ChordChange>& changes = playChanges.at(played++);
          Track copy;
          CopyUpTo(parts->tracks[r], play.span, {}, &copy);
          if (kPartSettings[r].mapping != MappingKind::kUnmapped &&
              !changes.empty())
            MapChordChanges(copy, changes, kPartSettings[r].mapping);
          pending -= track.Append(pending, copy);
        }
        pending += play.span;
      });
}

}  // namespace

// First one walk over the plays reads the patterns (one "." per pattern
// start) and counts the events the four tracks will hold and the events
// decoded from the library, so that a song over the limit is refused
// before any track is made; then each track is made and handed to the
// output a play at a time (see RunOutput::TrackInParts).
void RenderAccompaniment(const RunContext& run, const SongHeader& header,
                         const MeasureTable& table, PatternLibrary& library,
                         RunOutput& output, int64_t maxEvents) {
  auto limit = [&](int64_t events) {
    if (events > maxEvents)
      throw VortanError(kGeneralFailure,
                        run.FileName(".EX") +
                            ": the accompaniment would need more than " +
                            std::to_string(maxEvents) +
                            " events; the song is too long to convert");
  };
  int64_t events = 0;
  auto count = [&](int64_t added) { limit(events += added); };

  const PlayList plays = ListPlays(table);
  PatternCache cache(library);
  TellPlays(plays, library, cache);
  const std::vector<int32_t> noChordTimes;
  std::vector<std::vector<ChordChange>> playChanges;  // the same for each part
  ForEachPlay(
      plays,
      [&](const MeasureRecord& start) {
        run.console.Write(".");
        const PatternParts* parts = PatternOf(start, library, cache);
        limit(cache.decodedEvents());
        for (int r = 0; parts && r < kPartCount; ++r)
          if (parts->present[r]) count(1);
        return parts;
      },
      [&](const PatternParts* parts, const Play& play) {
        if (parts == nullptr) return;
        playChanges.push_back(
            PlayChordCalls(table, play.g, play.n, play.measureLength));
        std::vector<int32_t> chordTimes = ChordTimes(playChanges.back());
        for (int r = 0; r < kPartCount; ++r) {
          bool mapped = kPartSettings[r].mapping != MappingKind::kUnmapped &&
                        !chordTimes.empty();
          PlayCount added =
              CopyUpTo(parts->tracks[r], play.span,
                       mapped ? chordTimes : noChordTimes, nullptr);
          count(added.events + added.splits);
        }
      });
  run.console.Write("\n");

  // A track shows a "." for each play it has, one for each play that has a
  // pattern, and is written as it is made.
  for (int r = 0; r < kPartCount; ++r) {
    run.console.Write("Track" + std::to_string(kPartSettings[r].trackNumber));
    for (size_t play = 0; play < playChanges.size(); ++play)
      run.console.Write(".");
    run.console.Write("[Writing");
    RunOutput::TrackInParts track = output.StartTrack();
    RenderPart(header, plays, library, cache, playChanges, r, track);
    track.Finish();
    run.console.WriteLine("]End");
  }
}

}  // namespace vortan
