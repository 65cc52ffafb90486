// The timeline of a MIDI file: seconds through tempo changes, the channels
// that sound, and files that are not MIDI files refused.

#include "audio/midi_timeline.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>

#include "audio/audio_error.h"
#include "tests/audio/audio_checks.h"

namespace vortan::test {
namespace {

using audio::ReadMidiTimeline;

std::string Header(int division = 96) {
  return std::string("MThd\0\0\0\x06\0\0\0\x01", 12) +
         static_cast<char>(division >> 8) + static_cast<char>(division & 0xFF);
}

std::string Track(const std::string& events) {
  std::string size(4, '\0');
  for (int i = 0; i < 4; ++i)
    size[i] = static_cast<char>(events.size() >> (8 * (3 - i)));
  return "MTrk" + size + events;
}

TEST(MidiTimeline, FollowsTempoChangesAndSeesTheChannelsWithNotes) {
  // 96 ticks at 120 bpm, a change to 60 bpm, 96 ticks, a note on channel 3
  // in running status, and the end 96 ticks on.
  std::string events = std::string("\x60\xFF\x51\x03\x0F\x42\x40", 7) +
                       std::string("\x60\x92\x40\x64\x00\x40\x00", 7) +
                       std::string("\x60\xFF\x2F\x00", 4);
  audio::MidiTimeline timeline = ReadMidiTimeline(Header() + Track(events));

  EXPECT_EQ(timeline.endTick, 288);
  EXPECT_DOUBLE_EQ(timeline.SecondsAt(96), 0.5);
  EXPECT_DOUBLE_EQ(timeline.SecondsAt(192), 1.5);
  EXPECT_DOUBLE_EQ(timeline.LengthSeconds(), 2.5);
  EXPECT_TRUE(timeline.channelHasNotes[2]);
  EXPECT_FALSE(timeline.channelHasNotes[0]);
}

std::string Header(int division, int tracks) {
  return std::string("MThd\0\0\0\x06\0\x01\0", 11) + static_cast<char>(tracks) +
         static_cast<char>(division >> 8) + static_cast<char>(division & 0xFF);
}

std::bitset<128> Values(std::initializer_list<int> values) {
  std::bitset<128> set;
  for (int value : values) set.set(static_cast<size_t>(value));
  return set;
}

TEST(MidiTimeline, GathersTheInstrumentsEachChannelMaySelect) {
  // Channel 1: a note before its bank selects and programs (two in running
  // status each). Channel 2: a program, then a note; but a note in the
  // second track has no program before it there. Channel 3: a program,
  // then a note.
  std::string first = std::string("\x00\x90\x40\x64", 4) +
                      std::string("\x00\xB0\x00\x02\x00\x20\x05", 7) +
                      std::string("\x00\xC0\x07\x00\x09", 5) +
                      std::string("\x00\xC1\x03\x00\x91\x40\x64", 7) +
                      std::string("\x00\xC2\x04\x00\x92\x40\x64", 7) +
                      std::string("\x00\xFF\x2F\x00", 4);
  std::string second = std::string("\x00\xF0\x05\x7E\x7F\x09\x01\xF7", 8) +
                       std::string("\x10\x91\x41\x64", 4) +
                       std::string("\x00\xFF\x2F\x00", 4);
  audio::MidiTimeline timeline =
      ReadMidiTimeline(Header(96, 2) + Track(first) + Track(second));

  const auto& programs = timeline.programs;
  EXPECT_EQ(programs[0].bankMsbs, Values({0, 2}));
  EXPECT_EQ(programs[0].bankLsbs, Values({0, 5}));
  EXPECT_EQ(programs[0].programs, Values({7, 9}));
  EXPECT_EQ(programs[1].programs, Values({3}));
  EXPECT_EQ(programs[1].bankMsbs, Values({0}));
  EXPECT_EQ(programs[2].programs, Values({4}));
  EXPECT_TRUE(programs[0].playsTheFirstInstrument);
  EXPECT_TRUE(programs[1].playsTheFirstInstrument);
  EXPECT_FALSE(programs[2].playsTheFirstInstrument);
  EXPECT_FALSE(programs[3].playsTheFirstInstrument);
  EXPECT_TRUE(programs[3].programs.none());
  EXPECT_TRUE(timeline.hasSystemExclusive);
  EXPECT_FALSE(
      ReadMidiTimeline(ChordMidi({{0, 0, 60}}, 96)).hasSystemExclusive);
}

TEST(MidiTimeline, SkipsChunksOfOtherKinds) {
  const std::string song = ChordMidi({{0, 0, 60}}, 96);
  const std::string other = std::string("XFIH\0\0\0\x04", 8) + "abcd";
  // Before the track and after it (the header's size: 8 + 6 bytes).
  const std::string withOthers =
      song.substr(0, 14) + other + song.substr(14) + other;

  audio::MidiTimeline timeline = ReadMidiTimeline(withOthers);

  EXPECT_EQ(timeline.endTick, 96);
  EXPECT_TRUE(timeline.channelHasNotes[0]);
  EXPECT_EQ(audio::PlayableMidi(withOthers), song);
  EXPECT_EQ(audio::PlayableMidi(song), song);
}

TEST(MidiTimeline, RefusesWhatIsNoMidiFile) {
  const std::string good = ChordMidi({{0, 0, 60}}, 96);
  for (const std::string& bytes :
       {std::string("RIFF"), good.substr(0, good.size() - 3),
        Header(0x8000 | 25) + Track(""), Header(0) + Track(""),
        Header() + Track(std::string("\x00\x40\x64", 3)),
        Header() + Track(std::string("\x00\xFF\x01\x7F", 4)),
        Header() + Track(std::string("\xFF\xFF\xFF\xFF\x7F", 5))}) {
    EXPECT_THROW(ReadMidiTimeline(bytes), audio::AudioError)
        << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace vortan::test
