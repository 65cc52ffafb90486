/*
 * Compares the bytes of MIDI headers and track chunks with sequences worked out by hand. Most
 * tests build a Track, send it through WriteMidi into a temporary file and compare the bytes read
 * back with Chunk, which wraps the expected events in the chunk header and end of track.
 * AppendMidiChunk gives the same form in a string, and the random test uses it to compare two ways
 * of placing note-offs.
 */
#include "output/midi_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/binary_file.h"
#include "output/slg_writer.h"
#include "tests/support/reference_track.h"
#include "tests/support/reference_writers.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

void Append(Bytes& to, const Bytes& bytes) {
  for (uint8_t byte : bytes) to.push_back(byte);
}

// "MTrk", the length and the end of track around the given events.
Bytes Chunk(const Bytes& events) {
  // The length covers the events and the four bytes of the end of track. It is built in its last
  // byte alone, so this helper fits up to 251 bytes of events; the long text test checks its bytes
  // one by one instead.
  Bytes chunk = {'M', 'T', 'r', 'k',
                 0,   0,   0,   static_cast<uint8_t>(events.size() + 4)};
  Append(chunk, events);
  Append(chunk, {0x00, 0xFF, 0x2F, 0x00});
  return chunk;
}

class MidiWriterTest : public ::testing::Test {
 protected:
  // The bytes WriteMidi puts into a fresh file.
  Bytes Written(Track& track, int32_t startTime = 0) {
    // The file is closed before it is read back, so that all written bytes are in it. MetaEvents
    // calls this repeatedly with the same name, so each Create has to start from an empty file.
    BinaryFile file = BinaryFile::Create(RealFileSystem(), dir_ / "t.mid");
    WriteMidi(track, startTime, file);
    file.Close();
    return BytesOf(ReadFile(dir_ / "t.mid"));
  }

  TempDir dir_;
};

TEST(EncodeVarLenTest, EncodesSevenBitGroups) {
  struct Case {
    uint32_t value;
    Bytes bytes;
  };
  // Seven bits go into each byte, highest group first, and all but the last byte have the top bit
  // set: 200 is 1 * 128 + 72, so 0x81 0x48.
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {200, {0x81, 0x48}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {2097152, {0x81, 0x80, 0x80, 0x00}},
      {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
      {268435456, {0x00}},  // bits above 27 are dropped
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeVarLen(c.value), c.bytes) << c.value;
    // The chunk writes a delta the same way.
    if (c.value > 0x7FFFFFFF) continue;
    // A delta is an int32_t, so 0xFFFFFFFF stops at the check above and is tried on EncodeVarLen
    // alone.
    Track track;
    track.AddProgram(static_cast<int32_t>(c.value), 1);
    std::string chunk;
    AppendMidiChunk(track, 0, chunk);
    // The first delta follows the 8 bytes of "MTrk" and length.
    EXPECT_EQ(BytesOf(chunk.substr(8, c.bytes.size())), c.bytes) << c.value;
  }
}

TEST_F(MidiWriterTest, EmptyTrackIsTwelveBytes) {
  Track track;
  EXPECT_EQ(Written(track),
            (Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST_F(MidiWriterTest, NoteOffUsesRunningStatus) {
  Track track;
  track.AddChannel(0, 1);
  track.AddProgram(0, 25);
  track.AddNote(0, 96, 60, 255, 100);
  Bytes written = Written(track);
  // The note-off is a note-on with velocity 0, so it can share the status 0x90 and needs just
  // delta 0x60, key and velocity. The events take 3 + 4 + 3 bytes, and with the end of track the
  // length is 14.
  EXPECT_EQ(written, Chunk({0x00, 0xC0, 0x19, 0x00, 0x90, 0x3C, 0x64, 0x60,
                            0x3C, 0x00}));
  EXPECT_EQ(written[7], 14);

  // The note-off came from the writer; the list is as it was.
  TrackEvent* note = track.head()->next->next->next;
  EXPECT_EQ(note->kind, EventKind::kNote);
  EXPECT_EQ(note->next, track.end());
}

TEST_F(MidiWriterTest, ChannelEventSetsTheStatusNibble) {
  // A channel event writes nothing itself but sets the channel for what follows, counted from 1 in
  // the track and from 0 in the status byte: channel 4 gives 0xB3 and 0xE3, channel 10 gives 0xB9.
  // The bend goes out low byte first.
  Track track;
  track.AddChannel(0, 4);
  track.AddControl(0, 7, 100);
  track.AddPitchBend(0, 0x7F00);
  track.AddChannel(0, 10);
  track.AddControl(0, 10, 64);
  EXPECT_EQ(Written(track), Chunk({0x00, 0xB3, 0x07, 0x64, 0x00, 0xE3, 0x00,
                                   0x7F, 0x00, 0xB9, 0x0A, 0x40}));
}

TEST_F(MidiWriterTest, MetaEvents) {
  struct Case {
    const char* name;
    void (*add)(Track&);
    Bytes events;
  };
  // Tempo is written as microseconds per quarter note in 24 bits: 60000000 / 120 is 500000, or
  // 0x07A120. At 4 the 15000000 still fits; at 3 the 20000000 is above 16777215, so the largest
  // value is written. The lower number of a time signature is written as a power of two, so 8
  // becomes 3.
  const Case cases[] = {
      {"tempo 120",
       [](Track& t) { t.AddTempo(0, 120); },
       {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
      {"tempo 4 fits 24 bits",
       [](Track& t) { t.AddTempo(0, 4); },
       {0x00, 0xFF, 0x51, 0x03, 0xE4, 0xE1, 0xC0}},
      {"tempo 3 is the slowest",
       [](Track& t) { t.AddTempo(0, 3); },
       {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}},
      {"tempo 1 is the slowest",
       [](Track& t) { t.AddTempo(0, 1); },
       {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}},
      {"4/4",
       [](Track& t) { t.AddTimeSignature(0, 4, 4); },
       {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
      {"3/4",
       [](Track& t) { t.AddTimeSignature(0, 3, 4); },
       {0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08}},
      {"6/8",
       [](Track& t) { t.AddTimeSignature(0, 6, 8); },
       {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}},
      {"text",
       [](Track& t) { t.AddText(0, "Measure1"); },
       {0x00, 0xFF, 0x01, 0x08, 'M', 'e', 'a', 's', 'u', 'r', 'e', '1'}},
  };
  for (const Case& c : cases) {
    Track track;
    c.add(track);
    EXPECT_EQ(Written(track), Chunk(c.events)) << c.name;
  }
}

TEST_F(MidiWriterTest, LongTextLengthIsAVariableLengthQuantity) {
  Track track;
  track.AddText(0, std::string(200, 'x'));
  Bytes written = Written(track);
  // Chunk header, delta, meta status and type, two length bytes, text and end of track make 217
  // bytes; the chunk length leaves out the first 8, which gives 209.
  ASSERT_EQ(written.size(), 8u + 1 + 2 + 2 + 200 + 4);
  EXPECT_EQ(Bytes(written.begin() + 8, written.begin() + 13),
            (Bytes{0x00, 0xFF, 0x01, 0x81, 0x48}));
  EXPECT_EQ(written[6], 0x00);
  EXPECT_EQ(written[7], 209);
}

TEST_F(MidiWriterTest, MetaEventBreaksRunningStatus) {
  Track track;
  track.AddNote(0, 0, 60, 255, 100);
  track.AddTempo(0, 120);
  track.AddNote(0, 0, 62, 255, 100);
  // The first note-off still runs on 0x90, but after the tempo the second note must write the
  // status again.
  EXPECT_EQ(Written(track), Chunk({0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00,  //
                                   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  //
                                   0x00, 0x90, 0x3E, 0x64, 0x00, 0x3E, 0x00}));
}

TEST_F(MidiWriterTest, SilentElementsPassTheirTimeOn) {
  Track track;
  track.AddTrackNumber(10, 2);
  track.AddChannel(5, 1);
  track.AddNote(20, 0, 60, 255, 100);
  track.AddProgram(200, 3);
  track.AddTrackNumber(50, 3);  // time left pending at the end is dropped
  // Start time and the silent elements' deltas add up to the first written delta: 7 + 10 + 5 + 20
  // = 42. The note-off follows at 0, so the program keeps its full 200.
  EXPECT_EQ(Written(track, 7), Chunk({42, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00,
                                      0x81, 0x48, 0xC0, 0x03}));
}

TEST_F(MidiWriterTest, NestedTracksAreSkipped) {
  Track track;
  auto nested = std::make_unique<Track>();
  nested->AddProgram(0, 9);
  track.AppendAt(3, std::move(nested));
  track.AddProgram(4, 1);
  // The nested track's delta still counts, 3 + 4 = 7, though its own program event is not written.
  EXPECT_EQ(Written(track), Chunk({0x07, 0xC0, 0x01}));
}

TEST_F(MidiWriterTest, ChunksFollowEachOtherAndHeaderCountsTracks) {
  Track first, second;
  first.AddProgram(0, 1);
  {
    TextFile text = TextFile::Create(RealFileSystem(), dir_ / "t.slg");
    BinaryFile file = BinaryFile::Create(RealFileSystem(), dir_ / "t.mid");
    WriteSlgHeader(text);
    // The count comes from the argument and not from the chunks: 7 is written although two follow.
    WriteMidiHeader(file, 7);
    WriteMidi(first, 0, file);
    EXPECT_EQ(file.Position(), 14 + 15);
    WriteMidi(second, 0, file);
    EXPECT_EQ(file.Position(), 14 + 15 + 12);
    file.Close();
    text.Close();
  }
  Bytes expected = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 7, 0, 0x60};
  Append(expected, Chunk({0x00, 0xC0, 0x01}));
  Append(expected, Chunk({}));
  EXPECT_EQ(BytesOf(ReadFile(dir_ / "t.mid")), expected);
  EXPECT_EQ(ReadFile(dir_ / "t.slg"),
            "%MIDIFILE ABSOLUTE FORM\r\n@MThd\r\n@FORMAT 1\r\n@TIMEBASE "
            "96\r\n@END\r\n");
}

TEST_F(MidiWriterTest, TrackCountIsSixteenBitsBigEndian) {
  {
    BinaryFile file = BinaryFile::Create(RealFileSystem(), dir_ / "h.mid");
    WriteMidiHeader(file, 300);
    file.Close();
  }
  EXPECT_EQ(BytesOf(ReadFile(dir_ / "h.mid")),
            (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0x01, 0x2C, 0, 0x60}));
}

TEST_F(MidiWriterTest, OverlappingNotesEndInTimeOrder) {
  // Absolute times are 0 to 100 for key 60, 10 to 30 for 64 and 30 to 110 for 67. The deltas are
  // the gaps between neighbours in time order: 0, 10, 20, 0, 70, 10.
  Track track;
  track.AddNote(0, 100, 60, 255, 100);
  track.AddNote(10, 20, 64, 255, 90);
  track.AddNote(20, 80, 67, 255, 80);
  // The note-off of 64 at 30 comes before the note-on of 67 at 30.
  EXPECT_EQ(Written(track), Chunk({0x00, 0x90, 60, 100, 10, 64, 90, 20, 64, 0,
                                   0, 67, 80, 70, 60, 0, 10, 67, 0}));
}

// The writer places each note-off where splitting the notes in the list
// (Track::SplitNote on every note, in list order) would link it: same bytes
// for tracks full of ties, notes of duration 0, channel changes and silent
// elements at note ends, and notes that outlast the track.
TEST_F(MidiWriterTest, NoteOffsLandWhereSplittingWouldLinkThem) {
  std::mt19937 random(7);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 300; ++round) {
    Track queued, split;
    for (Track* track : {&queued, &split}) track->AddChannel(0, 1);
    int elements = pick(1, 40);
    for (int i = 0; i < elements; ++i) {
      // Most deltas are 0 or 24 and most durations multiples of 24, so that note ends often fall
      // on the time of other elements, where the order of ties matters.
      int32_t delta = pick(0, 3) == 0 ? pick(0, 200) : pick(0, 1) * 24;
      int kind = pick(0, 9);
      auto note = static_cast<uint8_t>(pick(0, 127));
      int32_t duration = pick(0, 4) * 24 + (pick(0, 5) == 0 ? pick(0, 30) : 0);
      // The random values are drawn before this loop so that both tracks get equal elements.
      for (Track* track : {&queued, &split}) {
        if (kind < 6) {
          track->AddNote(delta, duration, note, 255, 100);
        } else if (kind == 6) {
          track->AddChannel(delta, note % 16 + 1);
        } else if (kind == 7) {
          track->AddTrackNumber(delta, 2);
        } else if (kind == 8) {
          track->AddTempo(delta, 120);
        } else {
          track->AddControl(delta, 7, note);
        }
      }
    }
    // The step to e->next comes after the split, so the walk also passes over elements just linked
    // in; the kind check picks out the notes still to be split.
    for (TrackEvent* e = split.head(); e != split.end(); e = e->next)
      if (e->kind == EventKind::kNote)
        SplitNote(split, static_cast<NoteEvent*>(e));
    std::string fromQueue, fromSplit;
    AppendMidiChunk(queued, 0, fromQueue);
    AppendMidiChunk(split, 0, fromSplit);
    // The first round that differs ends the test, and its number is in the message.
    ASSERT_EQ(fromQueue, fromSplit) << "round " << round;
  }
}

}  // namespace
}  // namespace vortan::test
