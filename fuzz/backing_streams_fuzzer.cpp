// The backing-track stages on their own: decoding of the three backing
// streams, the measure table, the conductor track and the accompaniment,
// over the sample song's pattern libraries. The input is four song header
// bytes (tempo, user-section flag, start pattern, start section), then the
// structure, chord and tempo streams, each ended by the byte 0xF2 that ends
// a backing section in the song image; a stream that is not there is
// absent.
#include <cstdint>
#include <string>
#include <string_view>

#include "accomp/accompaniment_renderer.h"
#include "accomp/backing_conductor_track.h"
#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"
#include "fuzz_conversion.h"
#include "io/vortan_error.h"
#include "output/result_writers.h"
#include "output/run_output.h"
#include "tests/support/conversion_check.h"
#include "tests/support/midi_structure.h"
#include "tests/support/sample_song.h"

namespace {

using vortan::fuzz::kBaseName;
using vortan::fuzz::kLibraryDirectory;

void SetSongHeader(vortan::RunState& run, std::string_view& input) {
  const int fields[] = {33, 35, 36, 37};
  for (int field : fields) {
    if (input.empty()) return;
    run.songHeader.bytes[field] = static_cast<uint8_t>(input[0]);
    input.remove_prefix(1);
  }
}

void CutStreams(vortan::RunState& run, std::string_view input) {
  for (int p = 0; p < vortan::kBackingSectionCount && !input.empty(); ++p) {
    size_t end = input.find('\xF2');
    vortan::BinaryFile file = vortan::BinaryFile::Create(
        run.scratch, run.FileName(".$S" + std::to_string(p + 1)));
    file.Write(input.substr(0, end));
    file.Seek(0);
    run.backingSections[p] = std::move(file);
    run.backingFlags[p] = true;
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  if (!run.backingFlags[0]) {
    run.backingSections[0] =
        vortan::BinaryFile::Create(run.scratch, run.FileName(".$S1"));
    run.backingFlags[0] = true;
  }
}

std::vector<std::string> Problems(vortan::RunState& run,
                                  const vortan::MeasureTable& table) {
  std::vector<std::string> problems;
  if (table.count() > vortan::kMaxTableMeasures)
    problems.push_back("table of " + std::to_string(table.count()));
  for (const std::string& left : run.scratch.ListDirectory("work"))
    problems.push_back(left + " left after decoding");
  return problems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto libraries = vortan::test::SampleLibraries();
  vortan::test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  for (const auto& [name, bytes] : libraries)
    fs.Put(kLibraryDirectory + "/" + name, bytes);
  vortan::test::RecordingConsole console;
  vortan::RunState run(fs, console, kBaseName);
  run.libraryDirectory = kLibraryDirectory;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  SetSongHeader(run, input);

  std::vector<std::string> problems;
  try {
    CutStreams(run, input);
    vortan::PatternLibrary library =
        vortan::OpenPatternLibraries(fs, console, kLibraryDirectory);
    vortan::MeasureTable table = vortan::InitMeasureTable(run, library);
    problems = Problems(run, table);
    vortan::RunOutput output(fs, kBaseName, vortan::ResultWriters(0));
    output.StartResults(5);
    vortan::WriteBackingConductorTrack(run, table, library, output);
    // A lower bound on the events than the conversion's keeps every run
    // fast and reaches the refusal of too long songs just the same.
    vortan::RenderAccompaniment(run, table, library, output, 200'000);
    output.Commit();
    vortan::ClosePatternLibraries(library);
    std::string why =
        vortan::test::MidiStructureProblem(*fs.Contents(kBaseName + ".MID"));
    if (!why.empty()) problems.push_back(".MID: " + why);
  } catch (const vortan::VortanError& error) {
    std::string message = error.what();
    if (error.number() != vortan::kReadFailure &&
        error.number() != vortan::kGeneralFailure)
      problems.push_back("error " + message);
    if (message.find('\n') != std::string::npos)
      problems.push_back("error report of several lines");
  }
  for (const std::string& warning : console.warnings)
    if (warning.find('\n') != std::string::npos)
      problems.push_back("warning of several lines");
  vortan::fuzz::AbortOnProblems(problems);
  return 0;
}
