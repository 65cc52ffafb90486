#include "convert/song_image_splitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/track_count.h"
#include "io/memory_file_system.h"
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
  // Walks the image, a file in memory as the capture reader leaves it;
  // afterwards the image must stand at its end.
  void Split(const std::string& image) {
    BinaryFile songImage = BinaryFile::Create(scratch_, dir_ / "song.$SG");
    songImage.Write(image);
    songImage.Seek(0);
    test::RecordingOutput output;
    parts_ = SplitSongImage(run_, SongHeader(), songImage, output.output());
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

  // The bytes of backing section p, if the walk cut it; the file named after
  // the capture is left at its first byte.
  std::optional<std::string> Section(int p) {
    if (!parts_.backing || !parts_.backing->streams[p - 1]) return std::nullopt;
    BinaryFile& file = *parts_.backing->streams[p - 1];
    EXPECT_EQ(file.name(), dir_ / ("song.$S" + std::to_string(p)));
    EXPECT_EQ(file.Position(), 0);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    file.Seek(0);
    return bytes;
  }
  // Which of the three backing streams the walk handed on.
  std::vector<bool> Present() const {
    std::vector<bool> present(kBackingSectionCount, false);
    for (int p = 0; parts_.backing && p < kBackingSectionCount; ++p)
      present[p] = parts_.backing->streams[p].has_value();
    return present;
  }

  test::TempDir dir_;
  test::RecordingConsole console_;
  RunContext run_{RealFileSystem(), console_, dir_ / "song", ""};
  MemoryFileSystem scratch_;
  SongImageParts parts_;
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
  EXPECT_EQ(parts_.trackCount, 8u);
  EXPECT_FALSE(parts_.backing);
  EXPECT_TRUE(dir_.Files().empty());  // nothing of the run reaches the disk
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
  EXPECT_EQ(Present(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(console_.progress, Line(3));
  EXPECT_EQ(parts_.trackCount, 2u);
  EXPECT_EQ(Section(1), HexBytes("11 F0 12"));
  EXPECT_FALSE(Section(2));
  EXPECT_EQ(Section(3), HexBytes("31 32 33"));
}

TEST_F(SongImageSplitterTest, OffsetUpToFE00IsPresentAndAnEmptySectionCounts) {
  std::string image = HexBytes("F0 04 00 08 FE 00 FE 01  F2");
  image.resize(0xFE00, '\0');
  image += HexBytes("AB F2");
  Split(image);
  EXPECT_EQ(Present(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Section(1), "");
  EXPECT_EQ(Section(2), HexBytes("AB"));
  EXPECT_FALSE(Section(3));
}

TEST_F(SongImageSplitterTest, WithoutSectionOneNothingIsCut) {
  Split(HexBytes("F0 04 FE 01 00 08 00 08  F0 00 F2  F2"));
  EXPECT_FALSE(parts_.backing);
  EXPECT_EQ(console_.progress, Line(1));  // the walk goes on after the offsets
}

TEST_F(SongImageSplitterTest, OnlyTheLastBackingHeaderCounts) {
  Split(HexBytes(R"(
      F0 04 00 08 00 0B 00 0D  11 12 F2  21 F2  31 F2
      F0 04 FF FF 00 08 00 08  F2)"));
  EXPECT_FALSE(parts_.backing);
  Split(HexBytes(R"(
      F0 04 00 08 00 0B 00 0D  11 12 F2  21 F2  31 F2
      F0 04 00 08 FF FF FF FF  41 F2)"));
  EXPECT_EQ(Present(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Section(1), HexBytes("41"));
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
  try {
    AddToTrackCount(run_, kMaxTrackCount, 1);
    FAIL() << "no error";
  } catch (const VortanError& error) {
    EXPECT_EQ(error.number(), kGeneralFailure);
    EXPECT_NE(std::string(error.what()).find("65535"), std::string::npos);
  }
  EXPECT_EQ(AddToTrackCount(run_, kMaxTrackCount - 4, 4), kMaxTrackCount);
  EXPECT_THROW(AddToTrackCount(run_, kMaxTrackCount - 3, 4), VortanError);
}

}  // namespace
}  // namespace vortan
