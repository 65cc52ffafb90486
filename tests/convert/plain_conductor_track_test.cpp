/*
 * Checks the conductor track of a song without backing, byte for byte as a MIDI chunk and as SLG
 * text, from a header filled in by hand.
 */
#include "convert/plain_conductor_track.h"

#include <gtest/gtest.h>

#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/recording_output.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;

struct Written {
  std::string midi;
  std::string text;
};

// The name goes to bytes 1 to 8 and must be 8 characters long, as the copy has no check of its
// own.
Written PlainConductorTrack(const std::string& name, uint8_t tempo) {
  SongHeader header;
  std::copy(name.begin(), name.end(), header.bytes.begin() + 1);
  header.bytes[33] = tempo;
  header.bytes[34] = '8';
  test::RecordingOutput output;
  WritePlainConductorTrack(header, output.output());
  return {output.midi(), output.text()};
}

TEST(PlainConductorTrack, SongNameFourFourAndTempoAtTimeZero) {
  Written track = PlainConductorTrack("ABC     ", 120);
  // The length 0x1F = 31 is 12 + 8 + 7 + 4 bytes of events. The tempo 07 A1 20 is 500000
  // microseconds per quarter note, 60000000 / 120.
  EXPECT_EQ(test::HexDump(track.midi), test::HexDump(HexBytes(R"(
      "MTrk" 00 00 00 1F
      00 FF 01 08 "ABC     "
      00 FF 58 04 04 02 18 08
      00 FF 51 03 07 A1 20
      00 FF 2F 00)")));
  EXPECT_EQ(track.text,
            "@Mtrk  1\r\n"
            "       0 @TXT ABC     \r\n"
            "       0 @BEAT  4/4\r\n"
            "       0 @TEMPO   120\r\n"
            "@END\r\n"
            "\r\n");
}

TEST(PlainConductorTrack, TempoZeroMakesNoTempoEvent) {
  // The explicit length keeps the zero byte, which would otherwise end the string.
  Written track = PlainConductorTrack(std::string("\x01\xFF\0Zz \t~", 8), 0);
  EXPECT_EQ(test::HexDump(track.midi), test::HexDump(HexBytes(R"(
      "MTrk" 00 00 00 18
      00 FF 01 08 01 FF 00 "Zz " 09 "~"
      00 FF 58 04 04 02 18 08
      00 FF 2F 00)")));
  EXPECT_EQ(track.text,
            "@Mtrk  1\r\n" +
                std::string("       0 @TXT \x01\xFF\0Zz \t~\r\n", 24) +
                "       0 @BEAT  4/4\r\n"
                "@END\r\n"
                "\r\n");
}

}  // namespace
}  // namespace vortan
