// Damaged copies of a valid song capture and of a valid pattern library,
// cut at every offset and with bytes flipped, run through the conversion:
// every run ends normally or with a numbered error, leaves the user's files
// alone, and the real program does exactly what the run in memory did.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "sample_run.h"
#include "tests/support/capture_builder.h"
#include "tests/support/midi_structure.h"
#include "tests/support/sample_song.h"

namespace vortan::test {
namespace {

struct SweepCase {
  std::string label;
  Files files;
};

// The sample run with one file replaced.
SweepCase With(const std::string& name, std::string bytes,
               const std::string& label) {
  Files files = SampleRunFiles();
  files[name] = std::move(bytes);
  return {label, std::move(files)};
}

std::vector<SweepCase> Cuts(const std::string& name) {
  const std::string whole = SampleRunFiles().at(name);
  std::vector<SweepCase> cases;
  for (size_t size = 0; size < whole.size(); ++size)
    cases.push_back(With(name, whole.substr(0, size),
                         name + " cut to " + std::to_string(size)));
  return cases;
}

// Every byte inverted in turn (the sample files span two data blocks).
std::vector<SweepCase> Flips(const std::string& name) {
  const std::string whole = SampleRunFiles().at(name);
  std::vector<SweepCase> cases;
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string flipped = whole;
    flipped[at] = static_cast<char>(~flipped[at]);
    cases.push_back(
        With(name, flipped, name + " byte " + std::to_string(at) + " flipped"));
  }
  return cases;
}

// Every byte of the song image replaced by values that start, end or
// lengthen sections and events.
std::vector<SweepCase> ImageSubstitutions() {
  const SongCapture song = SampleSong();
  std::vector<SweepCase> cases;
  for (size_t at = 0; at < song.image.size(); ++at) {
    for (int value : {0x00, 0x80, 0xC0, 0xF0, 0xF2, 0xFF,
                      static_cast<uint8_t>(song.image[at]) ^ 0x08}) {
      SongCapture damaged = song;
      damaged.image[at] = static_cast<char>(value);
      cases.push_back(With(
          "song.EX", damaged.Bytes(),
          "image byte " + std::to_string(at) + " = " + std::to_string(value)));
    }
  }
  return cases;
}

ConversionOutcome RunSweepCase(const SweepCase& sweepCase,
                               FileSnapshot* after = nullptr) {
  InMemoryFileSystem fs = FileSystemWith(sweepCase.files);
  ConversionOutcome outcome = ConvertAndCheck(fs, sweepCase.label);
  if (after) *after = fs.Snapshot();
  return outcome;
}

bool Failed(const ConversionOutcome& outcome, int number,
            const std::string& file) {
  return !outcome.result && outcome.errorNumber == number &&
         outcome.errorMessage.find(file) != std::string::npos;
}

TEST(ConversionSweep, SampleSongReachesEveryStage) {
  FileSnapshot after;
  ConversionOutcome outcome =
      RunSweepCase({"sample", SampleRunFiles()}, &after);
  ASSERT_EQ(outcome.result, ConversionResult::kConverted) << outcome.Describe();
  // Seven pattern starts, as the repeat plays measures 1 and 2 twice; the
  // Vari measure has no library, so each part plays six copies.
  EXPECT_EQ(outcome.progress,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n"
            "Track3(CH 2) Convert[..Reading....Writing..] End\n"
            "Pattern[Intro] Not Exist!\n"
            "Pattern[Vari] Not Exist!\n"
            "Pattern[Fill2] Not Exist!\n"
            "Pattern[User] Not Exist!\n"
            "Backing Track ..Reading.. End\n"
            "Track1(Tempo) Convert..Writing.. End\n"
            "Track6,7,8,9(CH 5,6,7,10) Convert\n"
            "Pattern Reading.......\n"
            "Track6......[Writing]End\n"
            "Track7......[Writing]End\n"
            "Track8......[Writing]End\n"
            "Track9......[Writing]End\n"
            "Complete!\n");
  EXPECT_EQ(after.at("song.MID").substr(10, 2), std::string("\0\7", 2));
  EXPECT_EQ(MidiStructureProblem(after.at("song.MID")), "");
}

TEST(ConversionSweep, CaptureCutAtEveryOffset) {
  for (const SweepCase& cut : Cuts("song.EX")) {
    ConversionOutcome outcome = RunSweepCase(cut);
    size_t size = cut.files.at("song.EX").size();
    if (size < 16) {
      EXPECT_EQ(outcome.result, ConversionResult::kNotSongCapture) << cut.label;
    } else {
      // Everything up to the closing byte after the last block is needed.
      EXPECT_TRUE(Failed(outcome, 100, "song.EX"))
          << cut.label << ": " << outcome.Describe();
    }
  }
}

TEST(ConversionSweep, CaptureWithEveryByteOfItsBlocksFlipped) {
  for (const SweepCase& flip : Flips("song.EX")) RunSweepCase(flip);
}

TEST(ConversionSweep, SongImageWithEveryByteReplaced) {
  for (const SweepCase& substitution : ImageSubstitutions())
    RunSweepCase(substitution);
}

TEST(ConversionSweep, LibraryCutAtEveryOffset) {
  for (const SweepCase& cut : Cuts("Normal.$LB")) {
    ConversionOutcome outcome = RunSweepCase(cut);
    if (cut.files.at("Normal.$LB").size() < 600) {
      EXPECT_TRUE(Failed(outcome, 100, "Normal.$LB"))
          << cut.label << ": " << outcome.Describe();
    } else {
      EXPECT_TRUE(outcome.result == ConversionResult::kConverted ||
                  Failed(outcome, 100, "Normal.$LB"))
          << cut.label << ": " << outcome.Describe();
    }
  }
}

TEST(ConversionSweep, LibraryWithEveryByteFlipped) {
  for (const SweepCase& flip : Flips("Normal.$LB")) {
    ConversionOutcome outcome = RunSweepCase(flip);
    EXPECT_TRUE(outcome.result == ConversionResult::kConverted ||
                Failed(outcome, 100, "Normal.$LB"))
        << flip.label << ": " << outcome.Describe();
  }
}

// A sample of every sweep through the real program: the front end must
// report each outcome with its exit status and its lines on both streams.
TEST(ConversionSweep, RealProgramAgreesWithTheRunInMemory) {
  std::vector<std::function<std::vector<SweepCase>()>> sweeps = {
      [] { return Cuts("song.EX"); }, [] { return Flips("song.EX"); },
      ImageSubstitutions, [] { return Cuts("Normal.$LB"); },
      [] { return Flips("Normal.$LB"); }};
  std::vector<SweepCase> sample = {{"sample", SampleRunFiles()}};
  for (const auto& sweep : sweeps) {
    std::vector<SweepCase> cases = sweep();
    for (size_t i = 0; i < cases.size(); i += 47) sample.push_back(cases[i]);
  }
  for (const SweepCase& sweepCase : sample) {
    FileSnapshot after;
    ConversionOutcome outcome = RunSweepCase(sweepCase, &after);
    ExpectProgramAgrees(sweepCase.files, outcome, after, sweepCase.label);
  }
}

}  // namespace
}  // namespace vortan::test
