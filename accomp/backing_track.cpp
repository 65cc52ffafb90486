/*
 * Turns three byte streams into a list of measures with patterns, time signatures, chords and
 * tempo changes. The structure stream is read first because it makes the records and a first
 * measure count. A second pass then fills in missing time signatures from the pattern library and
 * may move the end of the song. Only after that are the beat counts and the song length final, and
 * the chord and tempo passes need both to turn distances in beats into a measure and a slot. All
 * passes work on one BackingTrack, whose measures count from 1.
 */
#include "accomp/backing_track.h"

#include <algorithm>
#include <string>

#include "capture/packed_time_signature.h"

namespace vortan {
namespace {

// Indexes into BackingSections::streams; whatever fills that array has to keep this order.
constexpr int kStructureStream = 0;
constexpr int kChordStream = 1;
constexpr int kTempoStream = 2;

// Structure stream event codes.
constexpr uint8_t kSectionEvent = 0xF3;
constexpr uint8_t kPatternEvent = 0xF4;
constexpr uint8_t kUserPatternEvent = 0xF5;
constexpr uint8_t kTimeSignatureEvent = 0xF7;
// The second byte of a mark tells its use: 0x00 starts a repeat, 0x7F ends the song, and any other
// value ends a repeat and is its count.
constexpr uint8_t kMarkEvent = 0xF9;
constexpr uint8_t kRepeatStartMark = 0x00;
constexpr uint8_t kEndOfSongMark = 0x7F;
// Tempo stream: the one event of four bytes.
constexpr uint8_t kTempoChangeEvent = 0xF6;

// Joins the low four bits of first and the low seven of second, so at most 2047: 0xC1 0x05 gives 1
// * 128 + 5 = 133. The structure stream counts measures with it, the other two count beats.
int AdvanceAmount(uint8_t first, uint8_t second) {
  return (first & 0x0F) * 128 + (second & 0x7F);
}

void SetPackedTimeSignature(MeasureRecord& measure, uint8_t packed) {
  SetTimeSignature(measure, PackedNumerator(packed), PackedDenominator(packed));
}

BinaryFile* PresentStream(BackingSections& sections, int stream) {
  std::optional<BinaryFile>& file = sections.streams[stream];
  return file ? &*file : nullptr;
}

// Destroys the file as well, so a pointer from PresentStream is dead afterwards. An absent stream
// is accepted because DecodeStructure calls this either way.
void CloseStream(BackingSections& sections, int stream) {
  std::optional<BinaryFile>& file = sections.streams[stream];
  if (!file) return;
  file->Close();
  file.reset();
}

// Reads events of two bytes each, with c as the current measure. Only an advance moves c, so all
// events between two advances apply to the same measure. Without a stream the song is one measure
// with the header's start pattern.
void DecodeStructure(BackingTrack& track, BackingSections& sections,
                     const RunContext& run, const SongHeader& header) {
  BinaryFile* stream = PresentStream(sections, kStructureStream);
  track.records.assign(1, MeasureRecord());
  track.count = 1;
  track.Measure(1).pattern = header.StartPattern();
  track.Measure(1).section = StartSection(header);
  std::vector<int16_t> repeatStarts;
  bool tooManyStarts = false;
  int c = 1;
  while (stream && !track.endMarkSeen && !stream->AtEnd()) {
    uint8_t first = stream->ReadByte();
    uint8_t second = stream->ReadByte();
    // Looked up again for each event: the resize further down can move the records and leave an
    // older reference dangling.
    MeasureRecord& measure = track.Measure(c);
    if (first == kSectionEvent) {
      // A measure already set to User keeps that section; only its bar index is reset.
      if (measure.section != SectionKind::kUser)
        measure.section = static_cast<SectionKind>(second);
      measure.barIndex = 0;
    } else if (first == kPatternEvent) {
      measure.pattern = second;
      measure.barIndex = 0;
    } else if (first == kUserPatternEvent) {
      measure.section = SectionKind::kUser;
      measure.pattern = second;
      measure.barIndex = 0;
    } else if (first == kTimeSignatureEvent) {
      SetPackedTimeSignature(measure, second);
    } else if (first == kMarkEvent && second == kRepeatStartMark) {
      if (static_cast<int>(repeatStarts.size()) == kMaxRepeatStarts) {
        if (!tooManyStarts)
          run.Warn(
              "more than 20 repeat starts; the later ones are "
              "ignored");
        tooManyStarts = true;
        continue;
      }
      // Starts are never removed from the list, so with starts at 3 and 7, repeat ends at 10 and
      // 12 both pair with 7.
      repeatStarts.push_back(static_cast<int16_t>(c));
      track.Repeat(c).tablePosition = 0;
    } else if (first == kMarkEvent && second == kEndOfSongMark) {
      // The mark stands on the measure after the last one: at c = 5 the song has 4 measures, and
      // at c = 1 it has none.
      track.count = c - 1;
      track.endMarkSeen = true;
    } else if (first == kMarkEvent) {
      // An end mark pairs with the latest start; one before any start is
      // ignored.
      if (repeatStarts.empty()) continue;
      track.Repeat(c).startMeasure = repeatStarts.back();
      track.Repeat(c).repeatCount = second;
    } else if (first >= 0xC0) {
      int advance = AdvanceAmount(first, second);
      bool tooLong = c + advance > kMaxDecodedMeasures;
      c = std::min(c + advance, kMaxDecodedMeasures);
      // c never decreases, so this only adds records and keeps those already filled.
      track.records.resize(c);
      track.count = c;
      if (tooLong) {
        run.Warn(
            "the backing track has more than 999 measures; "
            "it is cut after measure 999");
        break;
      }
    }
  }
  CloseStream(sections, kStructureStream);
}

void ResolveTimeSignatures(BackingTrack& track, const RunContext& run,
                           const SongHeader& header, PatternLibrary& library) {
  uint8_t currentPattern = header.StartPattern();
  SectionKind currentSection = StartSection(header);
  PatternHeader startHeader = library.ReadHeader(currentSection, currentPattern)
                                  .value_or(PatternHeader());
  uint8_t patternLength = startHeader.lastBarIndex;
  // A whole record rather than two numbers, so that the beat and eighth counts derived from the
  // signature can be copied along with it.
  MeasureRecord start;
  SetTimeSignature(start, startHeader.numerator, startHeader.denominator);

  bool endingCut = false;
  // The body can change track.count, so the bound is read afresh on each pass. When an Ending
  // pattern extends the song, the missing records are added one at a time as i reaches them.
  for (int i = 1; i <= track.count; ++i) {
    if (i > static_cast<int>(track.records.size()))
      track.records.emplace_back();
    MeasureRecord& measure = track.Measure(i);
    if (measure.NamesNothing()) {
      if (measure.numerator == 0) {
        measure.numerator = start.numerator;
        measure.denominator = start.denominator;
        measure.beatCount = start.beatCount;
        measure.eighthCount = start.eighthCount;
      }
      continue;
    }
    measure.barIndex = 0;
    // A measure may name only a pattern or only a section; the other half carries over from
    // earlier measures, and the library is asked for the combination.
    if (measure.pattern != kNoPattern) currentPattern = measure.pattern;
    if (measure.section != SectionKind::kNone) currentSection = measure.section;
    if (measure.numerator == 0) {
      PatternHeader header = library.ReadHeader(currentSection, currentPattern)
                                 .value_or(PatternHeader());
      SetTimeSignature(measure, header.numerator, header.denominator);
      patternLength = header.lastBarIndex;
    }
    // The song ends with the last bar of an Ending pattern.
    if (measure.section == SectionKind::kEnding && !track.endMarkSeen) {
      // An Ending at measure 10 whose last bar index is 3 fills measures 10 to 13, so count
      // becomes 13, whether it was lower or higher before.
      track.count = i + patternLength;
      if (track.count > kMaxDecodedMeasures) {
        track.count = kMaxDecodedMeasures;
        if (!endingCut)
          run.Warn(
              "the Ending pattern reaches past measure 999; the "
              "song is cut after measure 999");
        endingCut = true;
      }
    }
  }
}

// The position of the chord and tempo streams: a measure and a beat in it.
class BeatPosition {
 public:
  // Needs the final count and beat counts, so create it only after ResolveTimeSignatures. A song
  // without measures starts out beyond its end, as there is no measure 1 to look at.
  explicit BeatPosition(const BackingTrack& track)
      : track_(track), beyondLastMeasure_(track.count < 1) {}

  // Moves on by beats, counting every measure's own number of beats.
  void Advance(int beats) {
    if (beyondLastMeasure_) return;
    // t is how far the target lies past the end of the current measure; zero or less means inside
    // it. With four beats per measure, 6 beats on from beat 1 of measure 1 gives t = 3, then -1 in
    // measure 2, so beat 4 - 1 = 3.
    int t = beat_ + beats - track_.Measure(measure_).beatCount;
    while (t > 0) {
      if (++measure_ > track_.count) {
        beyondLastMeasure_ = true;
        return;
      }
      t -= track_.Measure(measure_).beatCount;
    }
    beat_ = track_.Measure(measure_).beatCount + t;
  }

  bool beyondLastMeasure() const { return beyondLastMeasure_; }
  int measure() const { return measure_; }
  // Beats take the odd slots: beat 1 is slot 1, beat 3 is slot 5, beat 8 is slot 15.
  int slot() const { return 2 * beat_ - 1; }

 private:
  const BackingTrack& track_;
  bool beyondLastMeasure_;
  int measure_ = 1;
  int beat_ = 1;
};

// Says once per stream why events of it were dropped.
class DroppedEvents {
 public:
  DroppedEvents(const RunContext& run, const char* what)
      : run_(run), what_(what) {}

  void BeyondLastMeasure() {
    if (!beyondLastMeasure_)
      run_.Warn(std::string(what_) + " after the last measure are dropped");
    beyondLastMeasure_ = true;
  }
  void BeyondBeat8() {
    if (!beyondBeat8_)
      run_.Warn(std::string(what_) + " after beat 8 of a measure are dropped");
    beyondBeat8_ = true;
  }

 private:
  const RunContext& run_;
  const char* what_;
  bool beyondLastMeasure_ = false;
  bool beyondBeat8_ = false;
};

// The slot of the stream's current beat, or nullptr (with a warning) when
// the event there has to be dropped.
template <typename Slot, typename Lookup>
Slot* SlotAt(BackingTrack& track, const BeatPosition& position,
             DroppedEvents& dropped, Lookup lookup) {
  // Must come before the lookup: past the end, measure() is not a measure of the song.
  if (position.beyondLastMeasure()) {
    dropped.BeyondLastMeasure();
    return nullptr;
  }
  Slot* slot = lookup(track.Measure(position.measure()), position.slot());
  if (!slot) dropped.BeyondBeat8();
  return slot;
}

ChordSlot* ChordSlotAt(BackingTrack& track, const BeatPosition& position,
                       DroppedEvents& dropped) {
  return SlotAt<ChordSlot>(
      track, position, dropped,
      [](MeasureRecord& m, int slot) { return m.Chord(slot); });
}

TempoSlot* TempoSlotAt(BackingTrack& track, const BeatPosition& position,
                       DroppedEvents& dropped) {
  return SlotAt<TempoSlot>(
      track, position, dropped,
      [](MeasureRecord& m, int slot) { return m.Tempo(slot); });
}

void DecodeChords(BackingTrack& track, BackingSections& sections,
                  const RunContext& run) {
  BinaryFile* stream = PresentStream(sections, kChordStream);
  if (!stream) return;
  BeatPosition position(track);
  DroppedEvents dropped(run, "chord changes");
  while (!stream->AtEnd()) {
    uint8_t first = stream->ReadByte();
    uint8_t second = stream->ReadByte();
    // The high four bits select the event and the low four carry its data. Other codes are skipped
    // with their second byte, which keeps the reading in step.
    switch (first & 0xF0) {
      case 0xD0:
        if (ChordSlot* slot = ChordSlotAt(track, position, dropped)) {
          // 0xD2 0x45 gives root 2, type 5 and, from bit 0x40, an anticipated chord. The position
          // stays put, so a bass event that follows lands in the same slot.
          slot->chord.root = static_cast<PitchClass>(first & 0x0F);
          slot->chord.type = static_cast<ChordType>(second & 0x3F);
          if (second & 0x40) slot->anticipated = true;
        }
        break;
      case 0xE0:
        if (ChordSlot* slot = ChordSlotAt(track, position, dropped))
          slot->chord.bass = static_cast<PitchClass>(first & 0x0F);
        break;
      case 0x80:
        position.Advance(AdvanceAmount(first, second));
        break;
    }
  }
  CloseStream(sections, kChordStream);
}

void DecodeTempo(BackingTrack& track, BackingSections& sections,
                 const RunContext& run, const SongHeader& header) {
  // Set even when there is no tempo stream, so the song has its starting tempo.
  if (track.count >= 1) track.Measure(1).Tempo(1)->tempo = header.Tempo();
  BinaryFile* stream = PresentStream(sections, kTempoStream);
  if (!stream) return;
  BeatPosition position(track);
  DroppedEvents dropped(run, "tempo changes");
  while (!stream->AtEnd()) {
    uint8_t first = stream->ReadByte();
    if (first == kTempoChangeEvent) {
      uint8_t kind = stream->ReadByte();
      uint8_t value = stream->ReadByte();
      uint8_t steps = stream->ReadByte();
      // Checked only after all four bytes are read; skipping earlier would take the remaining
      // bytes for new events.
      if (kind > 1) continue;
      if (TempoSlot* slot = TempoSlotAt(track, position, dropped)) {
        // Kind 0 is stored as value - 128, so 120 becomes -8; kind 1 keeps the value as it is.
        slot->tempoChange =
            static_cast<int16_t>(kind == 0 ? value - 128 : value);
        slot->rampSteps = steps;
      }
      continue;
    }
    uint8_t second = stream->ReadByte();
    if ((first & 0xF0) == 0x80) position.Advance(AdvanceAmount(first, second));
  }
  CloseStream(sections, kTempoStream);
}

}  // namespace

SectionKind StartSection(const SongHeader& header) {
  return header.UserSectionFlag() ? SectionKind::kUser : header.StartSection();
}

// Takes the sections by value because each pass closes the stream it has read. The first two
// passes have to stay in this order and ahead of the others.
BackingTrack DecodeBackingTrack(const RunContext& run, const SongHeader& header,
                                BackingSections sections,
                                PatternLibrary& library) {
  BackingTrack track;
  DecodeStructure(track, sections, run, header);
  ResolveTimeSignatures(track, run, header, library);
  DecodeChords(track, sections, run);
  DecodeTempo(track, sections, run, header);
  return track;
}

}  // namespace vortan
