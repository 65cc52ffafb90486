#include "accomp/measure_table.h"

#include <cmath>
#include <optional>

namespace vortan {
namespace {

// A gradual tempo change under way during the resolution pass.
class TempoRamp {
 public:
  explicit TempoRamp(uint8_t songTempo) : songTempo_(songTempo) {}

  // One beat: the ramp steps on (stored into slot when the beat has one),
  // then a change that starts at the slot replaces it.
  void Beat(TempoSlot* slot) {
    if (underWay_) {
      if (--beatsLeft_ == 0) {
        underWay_ = false;
        Store(slot, target_);
      } else {
        value_ += step_;
        Store(slot, std::lround(value_));
      }
    }
    if (slot && slot->tempoChange != 0) {
      value_ = songTempo_;
      target_ = songTempo_ + slot->tempoChange;
      step_ = slot->tempoChange / (slot->rampSteps + 1.0);
      value_ += step_;
      Store(slot, std::lround(value_));
      beatsLeft_ = slot->rampSteps;
      underWay_ = beatsLeft_ > 0;
    }
  }

 private:
  // Only the low 8 bits of a tempo are kept.
  static void Store(TempoSlot* slot, long tempo) {
    if (slot) slot->tempo = static_cast<uint8_t>(tempo);
  }

  uint8_t songTempo_;
  bool underWay_ = false;
  uint8_t beatsLeft_ = 0;
  double value_ = 0;
  double step_ = 0;
  int target_ = 0;
};

uint8_t LastBarIndex(PatternLibrary& library, SectionKind section,
                     uint8_t pattern) {
  return library.ReadHeader(section, pattern)
      .value_or(PatternHeader())
      .lastBarIndex;
}

}  // namespace

MeasureTable ExpandRepeats(const BackingTrack& backing, const RunContext& run) {
  MeasureTable table;
  // Final table position of every decoded measure that starts a repeat.
  std::vector<int> startPositions(backing.count + 1, 0);
  auto full = [&] {
    if (table.count() < kMaxTableMeasures) return false;
    run.Warn(
        "repeats make the song longer than 9999 measures; "
        "it is cut after measure 9999");
    return true;
  };
  for (int i = 1; i <= backing.count; ++i) {
    const RepeatMark& mark = backing.Repeat(i);
    // A start on measure i itself repeats an empty block.
    int start = mark.startMeasure > 0 && mark.startMeasure < i
                    ? startPositions[mark.startMeasure]
                    : 0;
    if (start > 0) {
      int blockEnd = table.count();
      for (int pass = 0; pass < mark.repeatCount; ++pass) {
        for (int position = start; position <= blockEnd; ++position) {
          if (full()) return table;
          table.measures.push_back(table.Measure(position));
        }
      }
    }
    if (full()) return table;
    table.measures.push_back(backing.Measure(i));
    if (mark.tablePosition == 0) startPositions[i] = table.count();
  }
  return table;
}

void Resolve(MeasureTable& table, PatternLibrary& library) {
  if (table.count() == 0) return;
  TempoRamp ramp(table.Measure(1).Tempo(1)->tempo);
  uint8_t currentPattern = kNoPattern;
  SectionKind currentSection = SectionKind::kNone;
  uint8_t lastPattern = kNoPattern;
  SectionKind lastSection = SectionKind::kNone;
  uint8_t bar = 0;
  uint8_t patternLength = 0;
  std::optional<Chord> lastChord;

  for (int i = 1; i <= table.count(); ++i) {
    MeasureRecord& m = table.Measure(i);

    // Pattern and section.
    if (m.NamesNothing()) {
      m.barIndex = bar;
      // The first measure after a section transition names the new section.
      if ((lastPattern != currentPattern && lastPattern != kNoPattern) ||
          (lastSection != currentSection &&
           lastSection != SectionKind::kNone)) {
        m.pattern = lastPattern = currentPattern;
        m.section = lastSection = currentSection;
      }
    } else {
      bar = 0;
      if (m.pattern == kNoPattern)
        m.pattern = currentPattern;
      else
        currentPattern = m.pattern;
      if (m.section == SectionKind::kNone)
        m.section = currentSection;
      else
        currentSection = m.section;
      lastPattern = m.pattern;
      lastSection = m.section;
      PatternHeader header = library.ReadHeader(currentSection, currentPattern)
                                 .value_or(PatternHeader());
      m.numerator = header.numerator;
      m.denominator = header.denominator;
      patternLength = header.lastBarIndex;
    }

    // Bar count; at the end of a pass Intro and Fill2 lead to Normal,
    // Fill1 to Vari, the other sections play their pattern again.
    if (++bar > patternLength) {
      bar = 0;
      SectionKind next = currentSection;
      if (currentSection == SectionKind::kIntro ||
          currentSection == SectionKind::kFill2)
        next = SectionKind::kNormal;
      if (currentSection == SectionKind::kFill1) next = SectionKind::kVari;
      if (next != currentSection) {
        currentSection = next;
        patternLength = LastBarIndex(library, currentSection, currentPattern);
      }
    }

    // Every pass begins with a chord, the last one met before it.
    if (m.barIndex == 0 && m.Chord(1)->chord.root == PitchClass::kNone &&
        lastChord)
      m.Chord(1)->chord = *lastChord;

    for (int k = 1; k <= m.beatCount; ++k) {
      ramp.Beat(m.Tempo(2 * k - 1));
      ChordSlot* chord = m.Chord(2 * k - 1);
      if (!chord || chord->chord.root == PitchClass::kNone) continue;
      lastChord = chord->chord;
      if (!chord->anticipated) continue;
      ChordSlot* before = nullptr;
      if (k > 1) {
        before = m.Chord(2 * k - 2);
      } else if (i > 1) {
        MeasureRecord& previous = table.Measure(i - 1);
        before = previous.Chord(previous.eighthCount);
      }
      if (before) before->chord = chord->chord;
    }
  }
}

MeasureTable InitMeasureTable(const RunContext& run, const SongHeader& header,
                              BackingSections sections,
                              PatternLibrary& library) {
  MeasureTable table;
  {
    BackingTrack backing =
        DecodeBackingTrack(run, header, std::move(sections), library);
    table = ExpandRepeats(backing, run);
  }
  Resolve(table, library);
  return table;
}

}  // namespace vortan
