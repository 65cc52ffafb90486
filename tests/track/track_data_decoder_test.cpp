#include "track/track_data_decoder.h"

#include <gtest/gtest.h>

#include "io/vortan_error.h"
#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/track_listing.h"

namespace vortan {
namespace {

using test::HexBytes;
using Lines = std::vector<std::string>;

class TrackDataDecoderTest : public ::testing::Test {
 protected:
  BinaryFile File(const std::string& bytes) {
    test::WriteFile(dir_ / "song.$SG", bytes);
    return BinaryFile::OpenForReading(RealFileSystem(), dir_ / "song.$SG");
  }

  Lines Decoded(const std::string& hexStream) {
    BinaryFile file = File(HexBytes(hexStream));
    Track track;
    DecodeTrackData(file, 0, track);
    EXPECT_TRUE(file.AtEnd()) << hexStream;
    return test::Listing(track);
  }

  test::TempDir dir_;
};

TEST_F(TrackDataDecoderTest, DecodesEveryEventForm) {
  struct Case {
    const char* stream;
    Lines events;
  } cases[] = {
      {"81 C5 3C 64 F2", {"note d=1 dur=5 n=60 v=100 src=255"}},
      {"A1 10 D1 00 40 50 F2", {"note d=144 dur=128 n=64 v=80 src=255"}},
      {"E0 01 00 3C 40 F2", {"note d=0 dur=128 n=60 v=64 src=255"}},
      {"E1 00 00 3C 40 F2", {"note d=0 dur=1024 n=60 v=64 src=255"}},
      {"EF FF FF BC C0 F2", {"note d=0 dur=31743 n=60 v=64 src=255"}},
      {"C3 3C 64 C3 40 64 F2",
       {"note d=0 dur=3 n=60 v=100 src=255",
        "note d=0 dur=3 n=64 v=100 src=255"}},
      {"90 FB 07 64 F2", {"control d=16 7=100"}},
      {"9F BF FF FB 87 E4 F2", {"control d=4126 7=100"}},
      {"84 FC 05 84 F2", {"program d=4 5"}},
      {"FC 85 F2", {"program d=0 5"}},
      {"FE 12 40 F2", {"bend d=0 16384"}},
      {"FE 7F 7F F2", {"bend d=0 32512"}},
      // The high byte is kept within a MIDI data byte.
      {"FE 00 80 FE 00 FF F2", {"bend d=0 32512", "bend d=0 32512"}},
      {"85 10 F0 85 C1 3C 64 F2", {"note d=10 dur=1 n=60 v=100 src=255"}},
      {"F1 F3 F4 F5 F6 F7 F8 F9 FA FD FF 00 7F F2", {}},
      {"F2", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decoded(c.stream), c.events) << c.stream;
}

TEST_F(TrackDataDecoderTest, StartsAtThePositionAndStopsRightAfterTheEnd) {
  BinaryFile file = File(HexBytes("C1 3C 64 F2  81 C2 40 50 F2  C3 45 46"));
  Track track;
  DecodeTrackData(file, 4, track);
  EXPECT_EQ(test::Listing(track), Lines{"note d=1 dur=2 n=64 v=80 src=255"});
  EXPECT_EQ(file.Position(), 9);
}

// The end counts a note's duration and an event's time, not the time still
// pending at the end byte.
TEST_F(TrackDataDecoderTest, ReturnsWhereItsEventsEnd) {
  struct Case {
    const char* stream;
    int32_t end;
  } cases[] = {
      {"F2", 0},
      {"81 C5 3C 64 F2", 6},
      {"C9 3C 64 81 FB 07 64 F2", 9},  // the note outlasts the later event
      {"C1 3C 64 90 FB 07 64 9F F2", 16},
      {"A1 10 D1 00 40 50 F2", 272},
  };
  for (const Case& c : cases) {
    BinaryFile file = File(HexBytes(c.stream));
    Track track;
    EXPECT_EQ(DecodeTrackData(file, 0, track), c.end) << c.stream;
  }
}

TEST_F(TrackDataDecoderTest, StreamWithoutEndByteIsReadFailure) {
  for (const char* stream : {"", "81 C5 3C 64", "C5 3C", "FB 07", "A1"}) {
    BinaryFile file = File(HexBytes(stream));
    Track track;
    try {
      DecodeTrackData(file, 0, track);
      ADD_FAILURE() << "no read failure for " << stream;
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kReadFailure);
    }
  }
}

TEST_F(TrackDataDecoderTest, StopsBeforeTheFirstEventAtTheEndTime) {
  // A note at 0, a control change and a note at 4, a program change at 6;
  // nothing after it is read (the stream has no end byte).
  const std::string stream = HexBytes("C5 3C 64 84 FB 07 40 C1 40 50 82 FC 05");
  struct Case {
    int64_t endTime;
    size_t events;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 3}, {6, 3}};
  for (const Case& c : cases) {
    BinaryFile file = File(stream);
    Track track;
    DecodeTrackData(file, 0, track, c.endTime);
    EXPECT_EQ(test::Listing(track).size(), c.events) << c.endTime;
  }
  BinaryFile file = File(stream);
  Track track;
  EXPECT_THROW(DecodeTrackData(file, 0, track, 7), IoError);
}

TEST_F(TrackDataDecoderTest, TrackLongerThanThirtyTwoBitTimesIsAClearError) {
  // 4095 ticks per two bytes: a little more than 2^31 ticks in all.
  std::string stream;
  for (int i = 0; i < 524417; ++i) stream += "\xBF\xFF";
  BinaryFile file = File(stream + HexBytes("C0 3C 64 F2"));
  Track track;
  try {
    DecodeTrackData(file, 0, track);
    FAIL() << "no error";
  } catch (const VortanError& error) {
    EXPECT_EQ(error.number(), kGeneralFailure);
    EXPECT_NE(std::string(error.what()).find("song.$SG"), std::string::npos);
  }
}

TEST_F(TrackDataDecoderTest, TimeLeftOverAtTheEndIsDroppedHoweverLong) {
  // The same 2^31 ticks with no event after them: nothing to place, so the
  // stream decodes like any other whose pending time is dropped.
  std::string stream = HexBytes("C0 3C 64");
  for (int i = 0; i < 524417; ++i) stream += "\xBF\xFF";
  BinaryFile file = File(stream + HexBytes("F2"));
  Track track;
  DecodeTrackData(file, 0, track);
  EXPECT_EQ(test::Listing(track), Lines{"note d=0 dur=0 n=60 v=100 src=255"});
  EXPECT_TRUE(file.AtEnd());
}

}  // namespace
}  // namespace vortan
