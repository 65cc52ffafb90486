#include "output/run_output.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/vortan_error.h"
#include "output/midi_writer.h"
#include "output/result_writers.h"
#include "output/slg_writer.h"
#include "tests/support/fault_injecting_file_system.h"
#include "tests/support/in_memory_file_system.h"

namespace vortan::test {
namespace {

// Track n: its number and a note.
std::unique_ptr<Track> MakeTrack(uint8_t n) {
  auto track = std::make_unique<Track>();
  track->AddTrackNumber(0, n);
  track->AddNote(n, 96, 60, 255, 100);
  return track;
}

std::string TextOf(uint8_t n) {
  std::string text;
  AppendTrackText(*MakeTrack(n), 0, text);
  return text;
}

std::string MidiOf(uint8_t n) {
  std::string midi;
  AppendMidiChunk(*MakeTrack(n), 0, midi);
  return midi;
}

// A third format: the header's count, then each track's place and text
// form as it arrives. Failing on a track stands for any failing stage.
class ListingWriter : public TrackWriter {
 public:
  explicit ListingWriter(int failAtPosition = -1)
      : failAtPosition_(failAtPosition) {}

  std::string extension() const override { return ".TXT"; }
  void AppendHeader(uint16_t trackCount, ByteSink& out) override {
    out.Put("tracks " + std::to_string(trackCount) + "\n");
  }
  void AppendTrack(const Track& track, int position, ByteSink& out) override {
    if (position == failAtPosition_)
      throw VortanError(kGeneralFailure, "the stage failed");
    out.Put("position " + std::to_string(position) + "\n");
    AppendTrackText(track, 0, out);
  }

 private:
  int failAtPosition_;
};

std::vector<std::unique_ptr<TrackWriter>> WritersWithListing(
    int failAtPosition = -1) {
  std::vector<std::unique_ptr<TrackWriter>> writers = ResultWriters(0);
  writers.push_back(std::make_unique<ListingWriter>(failAtPosition));
  return writers;
}

// A run's order of events: recorded tracks 2 and 3, the headers, the
// conductor track 1, accompaniment track 6.
void PlayARun(RunOutput& output, bool commit = true) {
  output.AddTrack(*MakeTrack(2));
  output.AddTrack(*MakeTrack(3));
  output.StartResults(4);
  output.AddConductorTrack(*MakeTrack(1));
  output.AddTrack(*MakeTrack(6));
  if (commit) output.Commit();
}

const char kSlgHeader[] =
    "%MIDIFILE ABSOLUTE FORM\r\n@MThd\r\n@FORMAT 1\r\n@TIMEBASE 96\r\n@END\r\n";

TEST(RunOutput, EveryWriterGetsTheTracksInFileOrder) {
  InMemoryFileSystem fs;
  fs.Put("out/song.MID", "an earlier result");
  RunOutput output(fs, "out/song", WritersWithListing());
  PlayARun(output);

  std::string midi = std::string("MThd\0\0\0\6\0\1\0\4\0\x60", 14);
  std::string text = kSlgHeader;
  std::string listing = "tracks 4\n";
  int position = 0;
  for (uint8_t n : {1, 2, 3, 6}) {
    midi += MidiOf(n);
    text += TextOf(n);
    listing += "position " + std::to_string(position++) + "\n" + TextOf(n);
  }
  EXPECT_EQ(fs.Snapshot(),
            (std::map<std::string, std::string>{{"out/song.MID", midi},
                                                {"out/song.SLG", text},
                                                {"out/song.TXT", listing}}));
}

TEST(RunOutput, NothingIsLeftAndNothingReplacedWithoutACommit) {
  struct Case {
    const char* label;
    int failAtPosition;  // the listing writer fails on this track
    int failedWrite;     // the file system fails this write
    bool commit;
  };
  for (const Case& c : {Case{"no commit", -1, 0, false},
                        Case{"a stage fails before the conductor", 2, 0, true},
                        Case{"a stage fails after it", 3, 0, true},
                        Case{"a result cannot be written", -1, 1, true}}) {
    SCOPED_TRACE(c.label);
    InMemoryFileSystem files;
    files.Put("song.MID", "an earlier result");
    files.Put("song.SLG", "an earlier result");
    const std::map<std::string, std::string> before = files.Snapshot();
    FaultInjectingFileSystem fs(files);
    if (c.failedWrite) fs.FailAt(FileOperation::kWrite, c.failedWrite, 101);
    try {
      RunOutput output(fs, "song", WritersWithListing(c.failAtPosition));
      PlayARun(output, c.commit);
      EXPECT_FALSE(c.commit) << "no failure";
    } catch (const IoError& error) {
      EXPECT_EQ(error.number(), kWriteFailure);
      EXPECT_EQ(error.file(), "song.MID");  // the name the user knows
    } catch (const VortanError& error) {
      EXPECT_EQ(std::string(error.what()), "the stage failed");
    }
    EXPECT_EQ(files.Snapshot(), before);
  }
}

TEST(RunOutput, TextLinesAfterTheConductorTrackAreCutTo255Characters) {
  const std::string name(300, 'n');
  auto named = [&](uint8_t n) {
    auto track = std::make_unique<Track>();
    track->AddTrackNumber(0, n);
    track->AddText(0, name);  // a line of 6 + 8 + 255 characters
    return track;
  };
  InMemoryFileSystem fs;
  RunOutput output(fs, "song", ResultWriters(0));
  output.StartResults(2);
  output.AddConductorTrack(*named(1));
  output.AddTrack(*named(2));
  output.Commit();
  const std::string line = "       0 @TXT " + name.substr(0, 255);
  EXPECT_EQ(*fs.Contents("song.SLG"), kSlgHeader + std::string("@Mtrk  1\r\n") +
                                          line + "\r\n@END\r\n\r\n" +
                                          "@Mtrk  2\r\n" + line.substr(0, 255) +
                                          "\r\n@END\r\n\r\n");
}

TEST(RunOutput, TheResultsWritersFreeATrackInTheWalkThatWritesIt) {
  auto track = [] {
    auto notes = std::make_unique<Track>();
    notes->AddTrackNumber(0, 1);
    for (int i = 0; i < 20'000; ++i) notes->AddNote(24, 48, 60, 255, 100);
    return notes;
  };
  auto length = [](const Track& t) {
    int elements = 0;
    for (const TrackEvent* e = t.head()->next; e != t.end(); e = e->next)
      ++elements;
    return elements;
  };
  InMemoryFileSystem files;
  {
    RunOutput output(files, "song", ResultWriters(0));
    output.StartResults(1);
    std::unique_ptr<Track> conductor = track();
    output.AddConductorTrack(*conductor);
    EXPECT_EQ(length(*conductor), 0);
  }
  {
    // A later writer still reads the track, so the walk keeps it.
    RunOutput output(files, "song", WritersWithListing());
    output.StartResults(1);
    std::unique_ptr<Track> conductor = track();
    output.AddConductorTrack(*conductor);
    EXPECT_EQ(length(*conductor), 20'001);
  }
  // A disk that fills up in the middle of the walk (the text form is
  // handed to its file in blocks as it grows) leaves a well-linked track
  // of the elements not yet written.
  FaultInjectingFileSystem fs(files);
  fs.FailAt(FileOperation::kWrite, 1, 101);
  RunOutput output(fs, "song", ResultWriters(0));
  output.StartResults(1);
  std::unique_ptr<Track> conductor = track();
  EXPECT_THROW(output.AddConductorTrack(*conductor), IoError);
  int left = length(*conductor);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 20'001);
  EXPECT_EQ(conductor->end()->prev->next, conductor->end());
  EXPECT_EQ(conductor->head()->next->prev, conductor->head());
}

}  // namespace
TEST(RunOutput, ATrackInPartsGivesTheResultsOfTheWholeTrack) {
  // Parts with notes that sound past the next part, an empty part and one
  // element at the delta of the part before: the same bytes as the track
  // they make added whole, whether the pair writes the parts as they come
  // or a third writer makes the output gather them.
  auto part = [](int first) {
    auto p = std::make_unique<Track>();
    p->AddNote(3, 200, static_cast<uint8_t>(first), 255, 90);
    p->AddControl(5, 7, 100);
    p->AddNote(0, 10, static_cast<uint8_t>(first + 1), 255, 80);
    return p;
  };
  auto results = [&](bool inParts, bool withListing) {
    InMemoryFileSystem fs;
    RunOutput output(fs, "song",
                     withListing ? WritersWithListing() : ResultWriters(0));
    output.StartResults(2);
    output.AddConductorTrack(*MakeTrack(1));
    if (inParts) {
      RunOutput::TrackInParts track = output.StartTrack();
      Track head;
      head.AddTrackNumber(0, 6);
      EXPECT_EQ(track.Append(0, head), 0);
      Track empty;
      EXPECT_EQ(track.Append(50, empty), 0);
      for (int32_t delta : {0, 96, 0, 7}) {
        std::unique_ptr<Track> p = part(40 + delta);
        EXPECT_EQ(track.Append(delta, *p), delta + 8);
        EXPECT_EQ(p->head()->next, p->end());
      }
      track.Finish();
    } else {
      Track whole;
      whole.AddTrackNumber(0, 6);
      for (int32_t delta : {0, 96, 0, 7})
        whole.AppendContents(delta, *part(40 + delta));
      output.AddTrack(whole);
    }
    output.Commit();
    return fs.Snapshot();
  };
  for (bool withListing : {false, true})
    EXPECT_EQ(results(true, withListing), results(false, withListing));
}

}  // namespace vortan::test
