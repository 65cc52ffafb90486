/*
 * Checks the operations on a track's event list: inserting by absolute time, removing, splitting
 * notes, truncating, copying, flattening nested tracks and mapping notes to a chord. Each event
 * stores its delta to the one before, so an operation has to correct the neighbours' deltas to
 * keep later events at their times. The tests build a small track, run one operation and compare
 * the Elements snapshot, which also checks the links. Many look at the end sentinel's delta too,
 * because it can collect time from removed events and is not part of the snapshot.
 */
#include "track/track.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/chords.h"
#include "tests/support/reference_track.h"
#include "tests/track/list_snapshot.h"
#include "track/chord_mapping.h"

namespace vortan::test {
namespace {

using V = std::vector<Element>;

TEST(TrackTest, NewTrackLinksHeadToEnd) {
  Track track;
  EXPECT_EQ(track.kind, EventKind::kTrack);
  EXPECT_EQ(track.head()->kind, EventKind::kHead);
  EXPECT_EQ(track.end()->kind, EventKind::kEnd);
  EXPECT_EQ(track.head()->next, track.end());
  EXPECT_TRUE(Elements(track).empty());
}

// The notes lie at 0, 96 and 192. The program change goes behind the note at 96 with delta 0, so
// the last note keeps its delta of 96.
TEST(TrackTest, InsertAtGoesAfterEqualTimesAndKeepsLaterTimes) {
  Track track;
  track.AddNote(0, 10, 60, 255, 100);
  track.AddNote(96, 10, 62, 255, 100);
  track.AddNote(96, 10, 64, 255, 100);
  InsertProgramAt(track, 96, 7);
  EXPECT_EQ(Elements(track), (V{Note(0, 10, 60), Note(96, 10, 62),
                                Program(0, 7), Note(96, 10, 64)}));

  InsertControlAt(track, 0, 7, 1);  // after the note at 0 as well
  // The new event at 50 takes its share of the following delta: the note at 96 now comes 46 ticks
  // after it.
  InsertControlAt(track, 50, 7, 2);
  EXPECT_EQ(Elements(track),
            (V{Note(0, 10, 60), Control(0, 1), Control(50, 2), Note(46, 10, 62),
               Program(0, 7), Note(96, 10, 64)}));
}

TEST(TrackTest, InsertAtAfterTheLastElementClearsTheEndDelta) {
  Track track;
  track.AddNote(0, 10, 60, 255, 100);
  track.AddNote(100, 10, 62, 255, 100);
  DestroyEvent(track.end()->prev);  // the end sentinel collects delta 100
  ASSERT_EQ(track.end()->delta, 100);
  // The new delta counts from the note at 0, not from the end sentinel's time of 100, so the 100
  // ticks collected there must be cleared, or they would count twice.
  InsertNoteAt(track, 250, 5, 70, 255, 100);
  EXPECT_EQ(Elements(track), (V{Note(0, 10, 60), Note(250, 5, 70)}));
  EXPECT_EQ(track.end()->delta, 0);

  // Without other elements the delta is the absolute time itself, counted from the head.
  Track empty;
  InsertProgramAt(empty, 30, 1);
  EXPECT_EQ(Elements(empty), (V{Program(30, 1)}));
}

TEST(TrackTest, RemoveHandsTheDeltaOnAndUnlinkDoesNot) {
  Track track;
  track.AddProgram(0, 1);
  track.AddProgram(30, 2);
  track.AddProgram(10, 3);
  TrackEvent* second = track.head()->next->next;
  // Remove returns ownership along with the event's own delta of 30 and adds those 30 ticks to the
  // successor, 10 + 30 = 40, which therefore keeps its absolute time.
  EventPtr removed = track.Remove(second);
  EXPECT_EQ(removed.get(), second);
  EXPECT_EQ(removed->next, nullptr);
  EXPECT_EQ(removed->prev, nullptr);
  EXPECT_EQ(removed->delta, 30);
  EXPECT_EQ(Elements(track), (V{Program(0, 1), Program(40, 3)}));

  track.AppendAt(30, std::move(removed));
  // Unlink leaves the neighbours' deltas alone: the 30 ticks go with the event and the end
  // sentinel stays at 0. After an inner element, later events would move earlier.
  EventPtr unlinked = track.Unlink(track.end()->prev);
  EXPECT_EQ(unlinked->next, nullptr);
  EXPECT_EQ(Elements(track), (V{Program(0, 1), Program(40, 3)}));
  EXPECT_EQ(track.end()->delta, 0);
}

// A split turns the note into a note-on that keeps its duration and adds a note-off at its end.
// With duration 96 the off goes before the note starting at that same time; with 200 it follows
// that note by 200 - 96 = 104; with 40 it takes 40 ticks from that note's delta, leaving 56.
TEST(TrackTest, SplitNotePlacesTheNoteOffAtTheNoteEnd) {
  struct Case {
    const char* name;
    int32_t duration;
    V after;
  };
  // Each track: a note at 0 with the duration, then a note 96 later.
  const Case cases[] = {
      {"end meets next note",
       96,
       {{EventKind::kNoteOn, 0, 96, 60, 255, 100},
        Off(96, 60),
        Note(0, 10, 62)}},
      {"end past the last element",
       200,
       {{EventKind::kNoteOn, 0, 200, 60, 255, 100},
        Note(96, 10, 62),
        Off(104, 60)}},
      {"duration 0",
       0,
       {{EventKind::kNoteOn, 0, 0, 60, 255, 100},
        Off(0, 60),
        Note(96, 10, 62)}},
      {"end between",
       40,
       {{EventKind::kNoteOn, 0, 40, 60, 255, 100},
        Off(40, 60),
        Note(56, 10, 62)}},
  };
  for (const Case& c : cases) {
    Track track;
    track.AddNote(0, c.duration, 60, 255, 100);
    track.AddNote(96, 10, 62, 255, 100);
    SplitNote(track, static_cast<NoteEvent*>(track.head()->next));
    EXPECT_EQ(Elements(track), c.after) << c.name;
    EXPECT_EQ(track.end()->delta, 0) << c.name;
  }
}

// The note-off at 50 lands 30 ticks after the last note, at 20. Taking 30 from the end sentinel's
// 10 would give -20, so the delta stops at 0.
TEST(TrackTest, SplitNoteClampsTheEndDeltaAtZero) {
  Track track;
  track.AddNote(0, 50, 60, 255, 100);
  track.AddNote(20, 10, 62, 255, 100);
  track.end()->delta = 10;  // as left behind by destroyed elements
  SplitNote(track, static_cast<NoteEvent*>(track.head()->next));
  EXPECT_EQ(Elements(track), (V{{EventKind::kNoteOn, 0, 50, 60, 255, 100},
                                Note(20, 10, 62),
                                Off(30, 60)}));
  EXPECT_EQ(track.end()->delta, 0);
}

// The second note starts at 300 and is cut from 200 to 384 - 300 = 84 ticks. The events at 400 are
// destroyed, and their deltas, 100 and 0, pass to the end sentinel.
TEST(TrackTest, TruncateAtShortensAndDestroys) {
  Track track;
  track.AddNote(0, 96, 60, 255, 100);
  track.AddNote(300, 200, 62, 255, 100);
  track.AddNote(100, 10, 64, 255, 100);
  track.AddProgram(0, 5);
  TruncateAt(track, 384);
  EXPECT_EQ(Elements(track), (V{Note(0, 96, 60), Note(300, 84, 62)}));
  EXPECT_EQ(track.end()->delta, 100);

  // The limit itself is outside: an event at 384 is destroyed, while a note that ends there keeps
  // its full length.
  Track exact;
  exact.AddNote(0, 384, 60, 255, 100);
  exact.AddProgram(384, 1);
  TruncateAt(exact, 384);
  EXPECT_EQ(Elements(exact), (V{Note(0, 384, 60)}));
}

// The tempo event is left out like the channel event, and its 5 ticks are lost as well: the
// control change still has delta 3, so later events in the copy lie earlier than in the original.
TEST(TrackTest, CopyKeepsPatternKindsAndNestedTracks) {
  auto inner = std::make_unique<Track>();
  inner->AddNote(4, 20, 67, 60, 90);
  Track track;
  track.AddNote(0, 96, 60, 255, 100);
  track.AddChannel(11, 2);  // not copied, nor its delta
  track.AddTempo(5, 120);
  track.AddControl(3, 7, 100);
  track.AddProgram(1, 9);
  track.AddPitchBend(2, 0x4000);
  track.AppendAt(48, std::move(inner));

  std::unique_ptr<Track> copy = Copy(track);
  EXPECT_EQ(copy->delta, 0);
  V elements = Elements(*copy);
  // ASSERT, because the checks below index into the vector.
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[0], Note(0, 96, 60));
  EXPECT_EQ(elements[1], Control(3, 100));
  EXPECT_EQ(elements[2], Program(1, 9));
  EXPECT_EQ(elements[3].kind, EventKind::kPitchBend);
  EXPECT_EQ(elements[3].delta, 2);
  // A snapshot does not hold the bend value, so it is read from the event itself, the one before
  // the nested track at the end.
  EXPECT_EQ(static_cast<PitchBendEvent*>(copy->end()->prev->prev)->value,
            0x4000);
  EXPECT_EQ(elements[4].kind, EventKind::kTrack);
  EXPECT_EQ(elements[4].delta, 48);
  auto* nestedCopy = static_cast<Track*>(copy->end()->prev);
  auto* nested = static_cast<Track*>(track.end()->prev);
  // Different objects with equal contents: the nested track is copied in depth, not shared.
  EXPECT_NE(nestedCopy, nested);
  EXPECT_EQ(Elements(*nestedCopy), (V{Note(4, 20, 67, 60, 90)}));

  // The copy is independent of the original.
  static_cast<NoteEvent*>(nestedCopy->head()->next)->note = 1;
  EXPECT_EQ(Elements(*nested), (V{Note(4, 20, 67, 60, 90)}));
}

// The nested track's delta of 5 passes to the program change, 7 + 5 = 12, as for any other linked
// event. Its own contents, including a further track inside it, go with it and leave no trace in
// the outer list.
TEST(TrackTest, DestroyingALinkedNestedTrackUnlinksItFirst) {
  Track outer;
  outer.AddProgram(10, 1);
  auto nested = std::make_unique<Track>();
  nested->AddNote(0, 5, 60, 255, 100);
  nested->AppendAt(3, std::make_unique<Track>());  // nested in turn
  outer.AppendAt(5, std::move(nested));
  outer.AddProgram(7, 2);
  DestroyEvent(outer.head()->next->next);
  EXPECT_EQ(Elements(outer), (V{Program(10, 1), Program(12, 2)}));
}

// The second nested track starts at 192, so its notes land at 192 and 292. The outer events keep
// their times while their deltas shrink: the program change at 192 now follows the note at 48 by
// 144, and the control change at 384 follows the note at 292 by 92.
TEST(TrackTest, FlattenMovesNestedEventsToTheirAbsoluteTimes) {
  Track track;
  track.AddProgram(0, 1);
  auto first = std::make_unique<Track>();
  first->AddNote(0, 48, 60, 255, 100);
  first->AddNote(48, 48, 62, 255, 100);
  first->AddNote(0, 96, 64, 255, 100);
  track.AppendAt(0, std::move(first));
  track.AddProgram(192, 2);  // program change at the start of the next span
  auto second = std::make_unique<Track>();
  second->AddNote(0, 10, 65, 255, 100);
  second->AddNote(100, 10, 67, 255, 100);
  track.AppendAt(0, std::move(second));
  track.AddControl(192, 7, 9);

  RecordingConsole console;
  Flatten(track, console);
  // One dot is written for each nested track that is dissolved.
  EXPECT_EQ(console.text(), "..");
  EXPECT_EQ(
      Elements(track),
      (V{Program(0, 1), Note(0, 48, 60), Note(48, 48, 62), Note(0, 96, 64),
         Program(144, 2), Note(0, 10, 65), Note(100, 10, 67), Control(92, 9)}));
}

TEST(TrackTest, FlattenPlacesEventsAmongOuterEventsByTime) {
  // A nested track at 10 whose events fall before, at and after the outer
  // event at 30: they go after outer events of the same time.
  Track track;
  auto nested = std::make_unique<Track>();
  nested->AddNote(0, 5, 60, 255, 100);
  nested->AddNote(20, 5, 62, 255, 100);
  nested->AddNote(10, 5, 64, 255, 100);
  track.AppendAt(10, std::move(nested));
  // Stands at 10 + 20 = 30, the same time as the second nested note, which must come after it with
  // delta 0.
  track.AddProgram(20, 3);
  RecordingConsole console;
  Flatten(track, console);
  EXPECT_EQ(console.text(), ".");
  EXPECT_EQ(Elements(track), (V{Note(10, 5, 60), Program(20, 3), Note(0, 5, 62),
                                Note(10, 5, 64)}));
  EXPECT_EQ(track.end()->delta, 0);
}

TEST(TrackTest, FlattenOfTheLastNestedTrackClearsTheEndDelta) {
  // The end sentinel collected the delta of a destroyed event; the moved
  // events are placed before it as InsertAt places them, which clears it.
  Track track;
  auto nested = std::make_unique<Track>();
  nested->AddNote(0, 5, 60, 255, 100);
  nested->AddNote(20, 5, 62, 255, 100);
  track.AppendAt(10, std::move(nested));
  track.AddProgram(50, 3);
  // The 50 ticks move to the end sentinel, behind a nested track that is now the last element.
  DestroyEvent(track.end()->prev);
  ASSERT_EQ(track.end()->delta, 50);
  RecordingConsole console;
  Flatten(track, console);
  EXPECT_EQ(Elements(track), (V{Note(10, 5, 60), Note(20, 5, 62)}));
  EXPECT_EQ(track.end()->delta, 0);
}

// Appending the contents directly must give the same list as nesting a track and flattening it,
// including for an empty track and for deltas that step back in time.
TEST(TrackTest, AppendContentsIsAppendAtThenFlatten) {
  // Nested deltas: none, zero, several, one below 0 (placed one by one). A
  // program change follows 100 ticks after the nested track starts.
  const std::vector<std::vector<int32_t>> cases = {
      {}, {0}, {5, 0, 7}, {3, -2, 4}};
  for (const std::vector<int32_t>& deltas : cases) {
    // Builds a new nested track per call, because AppendAt takes ownership of the one it gets.
    auto nestedFor = [&] {
      auto nested = std::make_unique<Track>();
      for (size_t i = 0; i < deltas.size(); ++i)
        nested->AddNote(deltas[i], 3, static_cast<uint8_t>(60 + i), 255, 9);
      return nested;
    };
    Track flattened;
    flattened.AddProgram(4, 1);
    flattened.AppendAt(6, nestedFor());
    flattened.AddProgram(100, 2);
    RecordingConsole console;
    Flatten(flattened, console);

    Track appended;
    appended.AddProgram(4, 1);
    int32_t last = appended.AppendContents(6, *nestedFor());
    // AppendContents returns how far the last element now lies behind the one that was last before
    // the call, and this delta has to make up the rest to 106. For {5, 0, 7} that is 6 + 12 = 18,
    // leaving 88; for an empty track it is 0, leaving all 106.
    appended.AddProgram(6 + 100 - last, 2);
    EXPECT_EQ(Elements(appended), Elements(flattened)) << deltas.size();
    EXPECT_EQ(appended.end()->delta, 0);
  }
}

// The part before the chord keeps its pitch but gets its source recorded, so both halves carry 65
// as source.
TEST(TrackTest, MapChordNotesSplitsANoteThatCrossesTheChord) {
  Track track;
  track.AddNote(0, 96, 65, 255, 100);  // F: M7 moves it down to E
  MapChordNotes(track, 48, MappingKind::kChordPart, ChordOf(0, 0));
  EXPECT_EQ(Elements(track), (V{Note(0, 48, 65, 65), Note(48, 48, 64, 65)}));
}

TEST(TrackTest, MapChordNotesTouchesOnlyNotesEndingAfterTheChord) {
  Track track;
  track.AddNote(0, 48, 65, 255, 100);   // ends at the chord: left alone
  track.AddNote(48, 0, 65, 255, 100);   // duration 0 at the chord: alone
  track.AddNote(0, 10, 65, 255, 100);   // second note at the chord
  track.AddNote(52, 10, 65, 255, 100);  // later
  track.AddControl(0, 7, 1);
  // Chord type 25 only transposes, here by 2. The source shows which notes were touched: it stays
  // 255 on the two left alone and becomes 65 on the mapped ones.
  MapChordNotes(track, 48, MappingKind::kChordPart, ChordOf(2, 25));
  EXPECT_EQ(Elements(track),
            (V{Note(0, 48, 65), Note(48, 0, 65), Note(0, 10, 67, 65),
               Note(52, 10, 67, 65), Control(0, 1)}));
}

// Each chord starts from the source 64, not from the pitch the chord before produced. G minor
// gives 64 - 1 + 7 = 70; starting from the mapped 63 it would give 69. The three pieces last 96,
// 54 and 50 ticks, 200 in all.
TEST(TrackTest, LaterChordRemapsFromTheSourceNote) {
  Track track;
  track.AddNote(0, 200, 64, 255, 100);
  MapChordNotes(track, 0, MappingKind::kChordPart,
                ChordOf(0, 6));  // E in C minor: 63
  MapChordNotes(track, 96, MappingKind::kChordPart,
                ChordOf(7, 6));  // split, G minor: 70
  MapChordNotes(track, 150, MappingKind::kChordPart,
                ChordOf(9, 6));  // split again, A minor: 60
  EXPECT_EQ(Elements(track), (V{Note(0, 96, 63, 64), Note(96, 54, 70, 64),
                                Note(54, 50, 60, 64)}));
}

// Both notes from 0 are cut at 48 although this chord leaves every pitch as it is. Their
// remainders go behind the note and the program change already at 48, in their original order, and
// have delta 0, so the note at 58 keeps its delta of 10.
TEST(TrackTest, RemaindersLandAfterEverythingAtTheChordTime) {
  Track track;
  track.AddNote(0, 96, 60, 255, 100);
  track.AddNote(0, 96, 64, 255, 100);
  track.AddNote(48, 10, 67, 255, 100);
  track.AddProgram(0, 4);
  track.AddNote(10, 10, 72, 255, 100);
  MapChordNotes(track, 48, MappingKind::kChordPart, ChordOf(0, 25));
  EXPECT_EQ(Elements(track),
            (V{Note(0, 48, 60, 60), Note(0, 48, 64, 64), Note(48, 10, 67, 67),
               Program(0, 4), Note(0, 48, 60, 60), Note(0, 48, 64, 64),
               Note(10, 10, 72, 72)}));
}

TEST(TrackTest, MapChordNotesWithoutMappingChangesNothing) {
  Track track;
  track.AddNote(0, 96, 65, 255, 100);
  track.AddNote(60, 96, 65, 255, 100);
  // Kinds without a mapping neither split the crossing notes nor record a source, so one track can
  // serve both rounds.
  for (int kind : {0, 3}) {
    MapChordNotes(track, 48, static_cast<MappingKind>(kind), ChordOf(5, 0));
    EXPECT_EQ(Elements(track), (V{Note(0, 96, 65), Note(60, 96, 65)}));
  }
}

}  // namespace
}  // namespace vortan::test
