#include "convert/song_track_decoder.h"

#include <gtest/gtest.h>

#include "io/vortan_error.h"
#include "tests/convert/track_listing.h"
#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;
using Lines = std::vector<std::string>;

class SongTrackDecoderTest : public ::testing::Test {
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

TEST_F(SongTrackDecoderTest, DecodesEveryEventForm) {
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

TEST_F(SongTrackDecoderTest, StartsAtThePositionAndStopsRightAfterTheEnd) {
  BinaryFile file = File(HexBytes("C1 3C 64 F2  81 C2 40 50 F2  C3 45 46"));
  Track track;
  DecodeTrackData(file, 4, track);
  EXPECT_EQ(test::Listing(track), Lines{"note d=1 dur=2 n=64 v=80 src=255"});
  EXPECT_EQ(file.Position(), 9);
}

TEST_F(SongTrackDecoderTest, StreamWithoutEndByteIsReadFailure) {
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

TEST_F(SongTrackDecoderTest, TrackLongerThanThirtyTwoBitTimesIsAClearError) {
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

TEST_F(SongTrackDecoderTest, TimeLeftOverAtTheEndIsDroppedHoweverLong) {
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

class ConvertSongTrackTest : public SongTrackDecoderTest {
 protected:
  // The MTrk chunk and text block written for recorded track k.
  std::pair<std::string, std::string> Converted(int k, const SongHeader& header,
                                                const std::string& hexStream) {
    test::RecordingConsole console;
    RunState run(RealFileSystem(), console, dir_ / "song");
    run.songHeader = header;
    BinaryFile image = File("\xF0\x01" + HexBytes(hexStream) + "\xAA");
    image.Seek(2);
    BinaryFile data = BinaryFile::Create(RealFileSystem(), dir_ / "song.$MD");
    TextFile text = TextFile::Create(RealFileSystem(), dir_ / "song.$SQ");
    ConvertSongTrack(run, k, image, text, data);
    EXPECT_EQ(image.ReadByte(), 0xAA);
    progress_ = console.progress;
    data.Close();
    text.Close();
    return {test::ReadFile(dir_ / "song.$MD"),
            test::ReadFile(dir_ / "song.$SQ")};
  }

  std::string progress_;
};

TEST_F(ConvertSongTrackTest, WritesTheTrackWithItsSetUpInBothForms) {
  SongHeader header;
  header.bytes[10] = 25;   // program of track 2
  header.bytes[18] = 100;  // volume
  header.bytes[26] = 8;    // pan
  auto [midi, text] = Converted(2, header, "81 C5 3C 64 F2");
  EXPECT_EQ(progress_, "Track3(CH 2) Convert[..Reading....Writing..] End\n");
  EXPECT_EQ(test::HexDump(midi), test::HexDump(HexBytes(R"(
      "MTrk" 00 00 00 15
      00 C1 19  00 B1 07 64  00 0A 40  01 91 3C 64  05 3C 00  00 FF 2F 00)")));
  EXPECT_EQ(text,
            "@Mtrk  3\r\n"
            "       0 @CH          2\r\n"
            "       0 PROG        25\r\n"
            "       0 CONT         7       100\r\n"
            "       0 CONT        10        64\r\n"
            "       1   C4       100         5\r\n"
            "@END\r\n"
            "\r\n");
}

TEST_F(ConvertSongTrackTest, SongHeaderValuesAreKeptWithinMidiDataBytes) {
  struct Case {
    uint8_t program, volume, pan;
    const char* setUp;  // program, volume and pan messages of track 1
  } cases[] = {
      {127, 127, 15, "00 C0 7F  00 B0 07 7F  00 0A 78"},
      {128, 200, 16, "00 C0 7F  00 B0 07 7F  00 0A 7F"},
      {255, 255, 255, "00 C0 7F  00 B0 07 7F  00 0A 7F"},
      {0, 0, 0, "00 C0 00  00 B0 07 00  00 0A 00"},
  };
  for (const Case& c : cases) {
    SongHeader header;
    header.bytes[9] = c.program;
    header.bytes[17] = c.volume;
    header.bytes[25] = c.pan;
    std::string midi = Converted(1, header, "F2").first;
    EXPECT_EQ(test::HexDump(midi.substr(8, 10)),
              test::HexDump(HexBytes(c.setUp)))
        << int(c.program) << " " << int(c.volume) << " " << int(c.pan);
  }
}

TEST_F(ConvertSongTrackTest, ProgressLineStopsWhereAStreamCutShortFails) {
  test::RecordingConsole console;
  RunState run(RealFileSystem(), console, dir_ / "song");
  BinaryFile image = File(HexBytes("81 C5 3C"));
  BinaryFile data = BinaryFile::Create(RealFileSystem(), dir_ / "song.$MD");
  TextFile text = TextFile::Create(RealFileSystem(), dir_ / "song.$SQ");
  EXPECT_THROW(ConvertSongTrack(run, 1, image, text, data), IoError);
  EXPECT_EQ(console.progress, "Track2(CH 1) Convert[..Reading..");
}

}  // namespace
}  // namespace vortan
