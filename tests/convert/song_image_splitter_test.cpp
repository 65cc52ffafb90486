#include "convert/song_image_splitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/track_count.h"
#include "io/vortan_error.h"
#include "tests/support/conversion_check.h"
#include "tests/support/hex_text.h"
#include "tests/support/recording_output.h"
#include "tests/support/temp_dir.h"

namespace vortan {
namespace {

using test::HexBytes;

std::string Line(int k) {
  return "Track" + std::to_string(k + 1) + "(CH " + std::to_string(k) +
         ") Convert[..Reading....Writing..] End\n";
}

class SongImageSplitterTest : public ::testing::Test {
 protected:
  SongImageSplitterTest() : run_(RealFileSystem(), console_, dir_ / "song") {}

  // Walks the image, a scratch file of the run as the capture reader
  // leaves it; afterwards the image must stand at its end.
  void Split(const std::string& image) {
    BinaryFile songImage = BinaryFile::Create(run_.scratch, dir_ / "song.$SG");
    songImage.Write(image);
    songImage.Seek(0);
    test::RecordingOutput output;
    SplitSongImage(run_, songImage, output.output());
    EXPECT_TRUE(songImage.AtEnd());
  }

  int ReadFailureSplitting(const std::string& image) {
    try {
      Split(image);
    } catch (const IoError& error) {
      EXPECT_EQ(error.file(), dir_ / "song.$SG");
      return error.number();
    }
    return 0;
  }

  // The scratch file of backing section p, if there is one.
  std::optional<std::string> Section(int p) {
    try {
      BinaryFile file = BinaryFile::OpenForReading(
          run_.scratch, dir_ / ("song.$S" + std::to_string(p)));
      std::string bytes(static_cast<size_t>(file.Size()), '\0');
      file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
      return bytes;
    } catch (const IoError&) {
      return std::nullopt;
    }
  }
  std::vector<bool> Flags() const {
    return std::vector<bool>(run_.backingFlags.begin(),
                             run_.backingFlags.end());
  }

  test::TempDir dir_;
  test::RecordingConsole console_;
  RunState run_;
};

TEST_F(SongImageSplitterTest, SectionIdModFiveGivesTheRecordedTrack) {
  Split(HexBytes(R"(
      00 11 F2                      # skipped outside sections
      F0 00 F2   F0 05 C1 3C 64 F2  F0 0A F2
      F0 01 F2   F0 12 F2   F0 FF F2   F0 FA F2
      F0 09 FF FF FF FF FF FF       # backing header, every section absent
      55)"));
  EXPECT_EQ(console_.progress, Line(1) + Line(1) + Line(1) + Line(2) + Line(4) +
                                   Line(1) + Line(1));
  EXPECT_EQ(run_.trackCount, 8u);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(dir_.Files().empty());  // nothing of the run reaches the disk
  EXPECT_EQ(run_.scratch.ListDirectory(dir_.path()),
            std::vector<std::string>{"song.$SG"});
}

TEST_F(SongImageSplitterTest, CutsPresentSectionsAndGoesOnAfterTheLastOne) {
  // Sections 1 and 3 present; the walk goes on after the end of section 3,
  // so only the track section behind it is converted.
  std::string image = HexBytes("F0 04 00 20 FF FF 00 40  F0 00 F2");
  image.resize(0x20, '\0');
  image += HexBytes("11 F0 12 F2  F0 01 F2");
  image.resize(0x40, '\0');
  image += HexBytes("31 32 33 F2  F0 02 F2");
  Split(image);
  EXPECT_EQ(Flags(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(console_.progress, Line(3));
  EXPECT_EQ(run_.trackCount, 2u);
  EXPECT_EQ(Section(1), HexBytes("11 F0 12"));
  EXPECT_FALSE(Section(2));
  EXPECT_EQ(Section(3), HexBytes("31 32 33"));
  ASSERT_TRUE(run_.backingSections[0] && run_.backingSections[2]);
  EXPECT_FALSE(run_.backingSections[1]);
  EXPECT_EQ(run_.backingSections[0]->Position(), 0);
  EXPECT_EQ(run_.backingSections[0]->ReadByte(), 0x11);
}

TEST_F(SongImageSplitterTest, OffsetUpToFE00IsPresentAndAnEmptySectionCounts) {
  std::string image = HexBytes("F0 04 00 08 FE 00 FE 01  F2");
  image.resize(0xFE00, '\0');
  image += HexBytes("AB F2");
  Split(image);
  EXPECT_EQ(Flags(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Section(1), "");
  EXPECT_EQ(Section(2), HexBytes("AB"));
  EXPECT_FALSE(Section(3));
}

TEST_F(SongImageSplitterTest, WithoutSectionOneNothingIsCut) {
  Split(HexBytes("F0 04 FE 01 00 08 00 08  F0 00 F2  F2"));
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(console_.progress, Line(1));  // the walk goes on after the offsets
  EXPECT_FALSE(Section(2));
  EXPECT_FALSE(Section(3));
}

TEST_F(SongImageSplitterTest, OnlyTheLastBackingHeaderLeavesSectionFiles) {
  Split(HexBytes(R"(
      F0 04 00 08 00 0B 00 0D  11 12 F2  21 F2  31 F2
      F0 04 FF FF 00 08 00 08  F2)"));
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));
  for (int p = 1; p <= 3; ++p) {
    EXPECT_FALSE(Section(p)) << p;
    EXPECT_FALSE(run_.backingSections[p - 1]) << p;
  }
}

TEST_F(SongImageSplitterTest, ImageEndingInsideASectionIsReadFailure) {
  const char* images[] = {
      "F0",                             // right after the section start
      "F0 04 00 08 FF",                 // inside the offsets
      "F0 00 81 C5 3C 64",              // recorded track without its end
      "F0 04 00 08 FF FF FF FF 11 12",  // backing section without its end
      "F0 04 00 07 FF FF FF FF F2",     // offset below 8 wraps past the end
  };
  for (const char* image : images)
    EXPECT_EQ(ReadFailureSplitting(HexBytes(image)), kReadFailure) << image;
}

TEST_F(SongImageSplitterTest, MoreTracksThanAMidiFileHoldsIsAClearError) {
  run_.trackCount = kMaxTrackCount;
  try {
    Split(HexBytes("F0 00 F2"));
    FAIL() << "no error";
  } catch (const VortanError& error) {
    EXPECT_EQ(error.number(), kGeneralFailure);
    EXPECT_NE(std::string(error.what()).find("65535"), std::string::npos);
  }
  run_.trackCount = kMaxTrackCount - 4;
  AddToTrackCount(run_, 4);
  EXPECT_EQ(run_.trackCount, kMaxTrackCount);
  run_.trackCount = kMaxTrackCount - 3;
  EXPECT_THROW(AddToTrackCount(run_, 4), VortanError);
}

}  // namespace
}  // namespace vortan
