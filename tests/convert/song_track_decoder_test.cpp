/*
 * Checks how one recorded track becomes an MTrk chunk and a text block. Converted places a stream
 * inside a larger image, runs ConvertSongTrack on it and hands back both forms, keeping the
 * progress text in progress_. The tests cover the set-up messages taken from the song header,
 * their limits, and a stream that breaks off.
 */
#include "convert/song_track_decoder.h"

#include <gtest/gtest.h>

#include "io/vortan_error.h"
#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/recording_output.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;

class ConvertSongTrackTest : public ::testing::Test {
 protected:
  BinaryFile File(const std::string& bytes) {
    test::WriteFile(dir_ / "song.$SG", bytes);
    return BinaryFile::OpenForReading(RealFileSystem(), dir_ / "song.$SG");
  }

  // The MTrk chunk and text block written for recorded track k.
  std::pair<std::string, std::string> Converted(int k, const SongHeader& header,
                                                const std::string& hexStream) {
    test::RecordingConsole console;
    const RunContext run{RealFileSystem(), console, dir_ / "song", ""};
    // The stream sits between a two-byte section start, passed over by the seek, and a marker.
    // Reading AA afterwards proves that the converter took the F2 and not a byte more.
    BinaryFile image = File("\xF0\x01" + HexBytes(hexStream) + "\xAA");
    image.Seek(2);
    test::RecordingOutput output;
    ConvertSongTrack(run, header, k, image, output.output());
    EXPECT_EQ(image.ReadByte(), 0xAA);
    progress_ = console.progress;
    return {output.midi(), output.text()};
  }

  std::string progress_;
  test::TempDir dir_;
};

TEST_F(ConvertSongTrackTest, WritesTheTrackWithItsSetUpInBothForms) {
  SongHeader header;
  header.bytes[10] = 25;   // program of track 2
  header.bytes[18] = 100;  // volume
  header.bytes[26] = 8;    // pan
  auto [midi, text] = Converted(2, header, "81 C5 3C 64 F2");
  EXPECT_EQ(progress_, "Track3(CH 2) Convert[..Reading....Writing..] End\n");
  // 81 moves on 1 tick, C5 gives length 5, then come key 3C and velocity 64. The note's end needs
  // no status byte, as it is a note-on with velocity 0 under running status. Pan 8 becomes 0x40, 8
  // times its value.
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

// Pan 15 gives 15 * 8 = 120 = 0x78, while 16 would give 128 and is held at 0x7F, as are program
// and volume above 127.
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
    // Skips the chunk's name and length, 4 bytes each; the set-up takes 3 + 4 + 3 = 10 bytes.
    EXPECT_EQ(test::HexDump(midi.substr(8, 10)),
              test::HexDump(HexBytes(c.setUp)))
        << int(c.program) << " " << int(c.volume) << " " << int(c.pan);
  }
}

TEST_F(ConvertSongTrackTest, ProgressLineStopsWhereAStreamCutShortFails) {
  test::RecordingConsole console;
  const RunContext run{RealFileSystem(), console, dir_ / "song", ""};
  // The stream stops where the note's velocity should follow.
  BinaryFile image = File(HexBytes("81 C5 3C"));
  test::RecordingOutput output;
  EXPECT_THROW(ConvertSongTrack(run, SongHeader(), 1, image, output.output()),
               IoError);
  EXPECT_EQ(console.progress, "Track2(CH 1) Convert[..Reading..");
}

}  // namespace
}  // namespace vortan
