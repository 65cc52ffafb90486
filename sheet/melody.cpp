#include "sheet/melody.h"

#include <algorithm>
#include <cstdlib>

namespace vortan {
namespace {

constexpr int32_t kBeat = 96;
constexpr int32_t kSixteenth = 24;
constexpr int32_t kTripletEighth = 32;
constexpr int kRest = -1;

struct Beat {
  int32_t start = 0;  // from the start of the song
  int32_t end = 0;
  int measure = 0;
  int32_t step = kSixteenth;
};

// The grid cells of the song in time order, with the line's note in each.
struct Cell {
  int32_t start = 0;
  int32_t end = 0;
  int beat = 0;
  int pitch = kRest;
  bool attack = false;  // the note starts here
};

// Distance of each time to the nearest point of a grid of step from the
// beat's start, summed.
int32_t GridError(const std::vector<int32_t>& times, int32_t start,
                  int32_t step) {
  int32_t error = 0;
  for (int32_t t : times) {
    int32_t within = (t - start) % step;
    error += std::min(within, step - within);
  }
  return error;
}

std::vector<Beat> Beats(const std::vector<MelodyMeasure>& measures) {
  std::vector<Beat> beats;
  int32_t measureStart = 0;
  for (size_t m = 0; m < measures.size(); ++m) {
    int32_t end = measureStart + measures[m].length;
    for (int32_t at = measureStart; at < end; at += kBeat)
      beats.push_back({at, std::min(at + kBeat, end), static_cast<int>(m)});
    measureStart = end;
  }
  return beats;
}

// The beat holding tick t; the last beat for times past the end.
size_t BeatAt(const std::vector<Beat>& beats, int32_t t) {
  auto after = std::upper_bound(
      beats.begin(), beats.end(), t,
      [](int32_t tick, const Beat& beat) { return tick < beat.start; });
  return after == beats.begin()
             ? 0
             : static_cast<size_t>(after - beats.begin() - 1);
}

// Triplets in a whole beat whose note times sit closer to them than to
// sixteenths, and where no chord or tempo stands inside the beat.
void ChooseGrids(std::vector<Beat>& beats, const std::vector<NoteInfo>& notes,
                 const std::vector<MelodyMeasure>& measures) {
  std::vector<std::vector<int32_t>> times(beats.size());
  for (const NoteInfo& note : notes)
    for (int32_t t : {note.tick, note.tick + note.duration}) {
      size_t b = BeatAt(beats, t);
      if (t < beats[b].end) times[b].push_back(t);
    }
  int32_t measureStart = 0;
  int measure = 0;
  for (size_t b = 0; b < beats.size(); ++b) {
    Beat& beat = beats[b];
    if (beat.measure != measure) {
      measureStart += measures[measure].length;
      measure = beat.measure;
    }
    if (beat.end - beat.start != kBeat || times[b].empty()) continue;
    bool cutInside =
        std::any_of(measures[measure].cuts.begin(),
                    measures[measure].cuts.end(), [&](int32_t cut) {
                      return measureStart + cut > beat.start &&
                             measureStart + cut < beat.end;
                    });
    if (!cutInside && GridError(times[b], beat.start, kTripletEighth) <
                          GridError(times[b], beat.start, kSixteenth))
      beat.step = kTripletEighth;
  }
}

int32_t Quantise(const std::vector<Beat>& beats, int32_t t) {
  const Beat& beat = beats[BeatAt(beats, t)];
  if (t >= beat.end) return beat.end;
  int32_t steps = (t - beat.start + beat.step / 2) / beat.step;
  return std::min(beat.start + steps * beat.step, beat.end);
}

std::vector<Cell> Cells(const std::vector<Beat>& beats) {
  std::vector<Cell> cells;
  for (size_t b = 0; b < beats.size(); ++b)
    for (int32_t at = beats[b].start; at < beats[b].end; at += beats[b].step)
      cells.push_back({at, std::min(at + beats[b].step, beats[b].end),
                       static_cast<int>(b)});
  return cells;
}

size_t CellAt(const std::vector<Cell>& cells, int32_t t) {
  auto after = std::upper_bound(
      cells.begin(), cells.end(), t,
      [](int32_t tick, const Cell& cell) { return tick < cell.start; });
  return static_cast<size_t>(after - cells.begin()) - 1;
}

// Each note over the cells it covers once quantised; a higher note takes a
// cell from a lower one. A note shorter than its grid keeps one cell.
void PlaceNotes(std::vector<Cell>& cells, const std::vector<Beat>& beats,
                const std::vector<NoteInfo>& notes) {
  if (cells.empty()) return;
  int32_t songEnd = cells.back().end;
  for (const NoteInfo& note : notes) {
    int32_t start = Quantise(beats, note.tick);
    if (start >= songEnd) continue;
    size_t first = CellAt(cells, start);
    int32_t end =
        std::max(Quantise(beats, note.tick + note.duration), cells[first].end);
    for (size_t c = first; c < cells.size() && cells[c].start < end; ++c) {
      if (cells[c].pitch != kRest && cells[c].pitch >= note.pitch) continue;
      cells[c].pitch = note.pitch;
      cells[c].attack = c == first;
    }
  }
}

// Cells join while the same note (or rest) goes on within a beat.
bool Joins(const Cell& previous, const Cell& next) {
  return previous.beat == next.beat && previous.pitch == next.pitch &&
         !next.attack;
}

SheetNote NoteOf(const Cell& cell, int32_t measureStart, bool triplet) {
  SheetNote note;
  note.offset = cell.start - measureStart;
  note.duration = cell.end - cell.start;
  if (cell.pitch != kRest) note.pitch = static_cast<uint8_t>(cell.pitch);
  note.triplet = triplet;
  return note;
}

bool IsCut(const MelodyMeasure& measure, int32_t offset) {
  return std::find(measure.cuts.begin(), measure.cuts.end(), offset) !=
         measure.cuts.end();
}

// Whole beats of one held note or of rest, joined into one value where it
// has a name of its own (a half, dotted half or whole).
std::vector<SheetNote> JoinBeats(const std::vector<SheetNote>& notes,
                                 const MelodyMeasure& measure) {
  auto wholeBeat = [](const SheetNote& n) {
    return n.duration == kBeat && n.offset % kBeat == 0 && !n.triplet;
  };
  std::vector<SheetNote> joined;
  for (size_t i = 0; i < notes.size();) {
    size_t j = i + 1;
    if (wholeBeat(notes[i]))
      while (j < notes.size() && j - i < 4 && wholeBeat(notes[j]) &&
             notes[j].pitch == notes[i].pitch &&
             (notes[i].pitch ? notes[j - 1].tieToNext : true) &&
             !IsCut(measure, notes[j].offset))
        ++j;
    SheetNote note = notes[i];
    note.duration = notes[j - 1].offset + notes[j - 1].duration - note.offset;
    note.tieToNext = notes[j - 1].tieToNext;
    joined.push_back(note);
    i = j;
  }
  return joined;
}

}  // namespace

std::vector<std::vector<SheetNote>> QuantiseMelody(
    const std::vector<NoteInfo>& notes,
    const std::vector<MelodyMeasure>& measures) {
  std::vector<Beat> beats = Beats(measures);
  std::vector<std::vector<SheetNote>> result(measures.size());
  if (beats.empty()) return result;
  ChooseGrids(beats, notes, measures);
  std::vector<Cell> cells = Cells(beats);
  PlaceNotes(cells, beats, notes);

  int32_t measureStart = 0;
  int measure = 0;
  for (size_t c = 0; c < cells.size(); ++c) {
    const Cell& cell = cells[c];
    int m = beats[cell.beat].measure;
    while (measure < m) measureStart += measures[measure++].length;
    bool triplet = beats[cell.beat].step == kTripletEighth;
    std::vector<SheetNote>& line = result[m];
    bool continues = c > 0 && Joins(cells[c - 1], cell) && !line.empty() &&
                     !IsCut(measures[m], cell.start - measureStart);
    if (continues) {
      line.back().duration += cell.end - cell.start;
      continue;
    }
    // The same note held on from the cell before: tied.
    bool tied = c > 0 && cell.pitch != kRest && !cell.attack &&
                cells[c - 1].pitch == cell.pitch;
    if (tied) result[beats[cells[c - 1].beat].measure].back().tieToNext = true;
    line.push_back(NoteOf(cell, measureStart, triplet));
    line.back().tieFromPrevious = tied;
  }
  for (size_t m = 0; m < result.size(); ++m) {
    // Three triplet eighths of one note make a plain quarter.
    for (SheetNote& note : result[m])
      if (note.duration == kBeat) note.triplet = false;
    result[m] = JoinBeats(result[m], measures[m]);
  }
  return result;
}

}  // namespace vortan
