/*
 * Writes captures to a temporary folder and reads them back through the header check, the song
 * header and the block decoder. These steps share one open file and must run in that order, since
 * each goes on from where the one before stopped: position 16 after the check, 56 after the song
 * header. The decoder puts the song image in a second file. The fixture's helpers run the whole
 * chain and return the image or an error number, while tests of a single step call it directly.
 */
#include "capture/capture_reader.h"

#include <gtest/gtest.h>

#include "capture/capture_header.h"
#include "io/vortan_error.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;
using test::SongCapture;

class CaptureReaderTest : public ::testing::Test {
 protected:
  // Each call writes to the same path, so a test works on one capture at a time.
  BinaryFile Capture(const std::string& bytes) {
    test::WriteFile(dir_ / "song.EX", bytes);
    return BinaryFile::OpenForReading(RealFileSystem(), dir_ / "song.EX");
  }

  // The song image decoded from a whole capture, read back from disk.
  std::string DecodedImage(const std::string& captureBytes) {
    BinaryFile capture = Capture(captureBytes);
    EXPECT_TRUE(CheckCaptureHeader(capture, CaptureKind::kSong));
    ReadSongHeader(capture);
    BinaryFile image = DecodeCaptureBlocks(capture, RealFileSystem(), Image());
    EXPECT_EQ(image.Position(), 0);
    // Closed before the file is read back by path, so the check doesn't depend on what an open
    // handle may still hold.
    image.Close();
    return test::ReadFile(Image());
  }

  // Gives 0 when the capture decodes, so one comparison covers both success and failure; other
  // kinds of exception pass through and fail the test.
  int ErrorNumberDecoding(const std::string& captureBytes) {
    try {
      DecodedImage(captureBytes);
    } catch (const VortanError& error) {
      return error.number();
    }
    return 0;
  }

  std::string Image() const { return dir_ / "song.$SG"; }

  test::TempDir dir_;
};

TEST_F(CaptureReaderTest, HeaderCheckWantsSixteenBytesEndingWithTheKind) {
  constexpr CaptureKind kSong = CaptureKind::kSong;
  constexpr CaptureKind kPatterns = CaptureKind::kAllPatterns;
  // The sixteenth byte alone decides: Q for a song, P for all patterns, in upper case. The fifteen
  // before it may hold anything, and bytes after it don't matter.
  struct Case {
    std::string bytes;
    CaptureKind kind;
    bool matches;
  } cases[] = {
      {"", kSong, false},
      {std::string(15, 'Q'), kSong, false},  // too short: no read failure
      {std::string(15, '\0') + "Q", kSong, true},
      {std::string(15, '\0') + "P", kSong, false},
      {std::string(15, '\0') + "q", kSong, false},
      {std::string(15, 'Q') + "QQQQ", kSong, true},
      {std::string(15, '\0') + "P", kPatterns, true},
      {std::string(15, '\0') + "Q", kPatterns, false},
      {std::string(15, 'P'), kPatterns, false},
  };
  for (const Case& c : cases) {
    BinaryFile capture = Capture(c.bytes);
    EXPECT_EQ(CheckCaptureHeader(capture, c.kind), c.matches) << c.bytes.size();
    if (c.matches) {
      // A match must leave the file just past the sixteen bytes, where the next read starts.
      EXPECT_EQ(capture.Position(), 16);
    }
  }
}

TEST_F(CaptureReaderTest, SongHeaderTempoIsDecodedInPlace) {
  // The tempo is two hex characters: 78 is 7 * 16 + 8 = 120. One bad character makes the whole
  // value 0, so 4G doesn't give 64.
  struct Case {
    const char* characters;
    int tempo;
  } cases[] = {{"78", 120}, {"7f", 127}, {"7F", 127}, {"00", 0},
               {"4G", 0},   {"FF", 255}, {" 1", 0}};
  for (const Case& c : cases) {
    SongCapture song;
    song.header.name = "ABC";
    song.header.tempo = c.characters;
    song.header.trackPrograms = {1, 2, 3, 4};
    BinaryFile capture = Capture(song.Bytes());
    ASSERT_TRUE(CheckCaptureHeader(capture, CaptureKind::kSong));
    SongHeader header = ReadSongHeader(capture);
    EXPECT_EQ(header.Tempo(), c.tempo) << c.characters;
    // Decoding leaves the second character where it was in the header bytes.
    EXPECT_EQ(header.bytes[34], c.characters[1]);
    EXPECT_EQ(header.SongName(), "ABC     ");
    // Tracks count from 1, so track 4 is the last of the four programs set above.
    EXPECT_EQ(header.TrackProgram(4), 4);
    EXPECT_EQ(capture.Position(), 56);
  }
}

TEST_F(CaptureReaderTest, CaptureOfOnlyTheHeaderFailsOnTheSongHeader) {
  BinaryFile capture = Capture(std::string(15, '\0') + "Q");
  ASSERT_TRUE(CheckCaptureHeader(capture, CaptureKind::kSong));
  try {
    ReadSongHeader(capture);
    // FAIL returns from the test rather than throwing, so the handler below can't mistake it for
    // the expected error.
    FAIL() << "no read failure";
  } catch (const IoError& error) {
    EXPECT_EQ(error.number(), kReadFailure);
    EXPECT_EQ(error.file(), dir_ / "song.EX");
  }
}

TEST_F(CaptureReaderTest, BlocksDecodeInFileOrder256BytesEach) {
  SongCapture song;
  // 700 bytes fill two blocks and 188 bytes of a third, which leaves 768 - 700 = 68 bytes of
  // padding in the image.
  for (int i = 0; i < 700; ++i) song.image.push_back(static_cast<char>(i * 7));
  song.framing.padding = 0xEE;
  std::string image = DecodedImage(song.Bytes());
  ASSERT_EQ(image.size(), 768u);
  EXPECT_EQ(image.substr(0, 700), song.image);
  EXPECT_EQ(image.substr(700), std::string(68, '\xEE'));
}

TEST_F(CaptureReaderTest, CaptureOfMoreBlocksThanTheLimitIsRefused) {
  SongCapture song;
  song.image = std::string(3 * 256, '\x11');
  // Three blocks with a limit of 3 must pass and with a limit of 2 must fail. The checks on
  // maxBlocks in both branches catch a limit that is off by one either way.
  for (int64_t maxBlocks : {3, 2}) {
    BinaryFile capture = Capture(song.Bytes());
    CheckCaptureHeader(capture, CaptureKind::kSong);
    ReadSongHeader(capture);
    try {
      DecodeCaptureBlocks(capture, RealFileSystem(), Image(), maxBlocks);
      EXPECT_EQ(maxBlocks, 3);
    } catch (const VortanError& error) {
      EXPECT_EQ(maxBlocks, 2);
      EXPECT_EQ(error.number(), kGeneralFailure);
      EXPECT_EQ(std::string(error.what()),
                dir_ / "song.EX" +
                    ": the capture holds more than 2 data blocks; no song is "
                    "that long");
    }
  }
}

TEST_F(CaptureReaderTest, FramingBytesAreNotInterpreted) {
  SongCapture song;
  song.image = HexBytes("F0 00 81 C5 3C 64 F2");
  // The value 4, which marks a block when it stands as the tag, is put where it must mean nothing.
  song.skipped = "\x04\x04\x04\x04\x04\x04";
  song.framing.afterTag = 0xF0;
  song.framing.field = "\x04\xF2 anything";
  song.framing.tail = 0x04;
  song.framing.closing = 0x05;  // any byte but 4 closes the sequence
  song.framing.lowerCaseHex = true;
  EXPECT_EQ(DecodedImage(song.Bytes()).substr(0, 7), song.image);
}

TEST_F(CaptureReaderTest, FirstTagOtherThanFourGivesAnEmptyImage) {
  SongCapture song;
  song.image = HexBytes("F0 00 F2");
  // The data is still there, but a first tag other than 4 ends the sequence at once, without an
  // error.
  song.framing.tag = 0x05;
  EXPECT_EQ(DecodedImage(song.Bytes()), "");
  song.image = "";
  song.framing.tag = 4;
  EXPECT_EQ(DecodedImage(song.Bytes()), "");  // only the closing byte
}

TEST_F(CaptureReaderTest, NonHexCharactersBecomeZeroBytes) {
  SongCapture song;
  song.image = HexBytes("11 22 33 44");
  std::string bytes = song.Bytes();
  // Two characters replace two, so the later offsets hold and the neighbours 11 and 44 must come
  // through unchanged.
  bytes.replace(test::ImageByteTextOffset(1), 2, "4G");
  bytes.replace(test::ImageByteTextOffset(2), 2, " 3");
  EXPECT_EQ(DecodedImage(bytes).substr(0, 4), HexBytes("11 00 00 44"));
}

TEST_F(CaptureReaderTest, CaptureCutShortAnywhereAfterTheHeaderIsReadFailure) {
  SongCapture song;
  song.image = std::string(300, '\x01');  // two blocks
  std::string whole = song.Bytes();
  // 62 bytes come before the first block. Each block takes 525: 512 hex characters for 256 image
  // bytes, and 13 of framing. One closing byte ends the file, 1113 in all.
  ASSERT_EQ(whole.size(), 62u + 2 * 525 + 1);
  size_t cuts[] = {16,
                   55,
                   56,
                   61,  // song header, skipped bytes
                   62,  // no first tag
                   63,
                   74,
                   75,
                   300,
                   586,
                   587,                // inside the first block
                   62 + 525 + 200,     // inside the second block
                   whole.size() - 1};  // no closing byte
  for (size_t cut : cuts)
    EXPECT_EQ(ErrorNumberDecoding(whole.substr(0, cut)), kReadFailure) << cut;
  // The uncut capture decodes, so the failures above come from the cuts alone.
  EXPECT_EQ(ErrorNumberDecoding(whole), 0);
}

}  // namespace
}  // namespace vortan
