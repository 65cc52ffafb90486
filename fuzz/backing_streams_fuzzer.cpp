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
#include "io/path.h"
#include "io/vortan_error.h"
#include "output/result_writers.h"
#include "output/run_output.h"
#include "tests/support/conversion_check.h"
#include "tests/support/midi_structure.h"
#include "tests/support/sample_song.h"

namespace {

using vortan::fuzz::kBaseName;
using vortan::fuzz::kLibraryDirectory;

void SetSongHeader(vortan::SongHeader& header, std::string_view& input) {
  const int fields[] = {33, 35, 36, 37};
  for (int field : fields) {
    if (input.empty()) return;
    header.bytes[field] = static_cast<uint8_t>(input[0]);
    input.remove_prefix(1);
  }
}

// The streams as the splitter cuts them; the structure stream is always
// there, empty when the input has none.
vortan::BackingSections CutStreams(const vortan::RunContext& run,
                                   std::string_view input) {
  vortan::BackingSections sections;
  for (int p = 0; p < vortan::kBackingSectionCount && !input.empty(); ++p) {
    size_t end = input.find('\xF2');
    sections.streams[p] =
        vortan::SectionFile(run.FileName(".$S" + std::to_string(p + 1)),
                            std::string(input.substr(0, end)));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  if (!sections.streams[0])
    sections.streams[0] = vortan::SectionFile(run.FileName(".$S1"), "");
  return sections;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto libraries = vortan::test::SampleLibraries();
  vortan::test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  for (const auto& [name, bytes] : libraries)
    fs.Put(vortan::JoinPath(kLibraryDirectory, name), bytes);
  vortan::test::RecordingConsole console;
  const vortan::RunContext run{fs, console, kBaseName, kLibraryDirectory};
  vortan::SongHeader header;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  SetSongHeader(header, input);

  std::vector<std::string> problems;
  try {
    vortan::BackingSections sections = CutStreams(run, input);
    vortan::PatternLibrary library =
        vortan::OpenPatternLibraries(fs, console, kLibraryDirectory);
    vortan::MeasureTable table =
        vortan::InitMeasureTable(run, header, std::move(sections), library);
    if (table.count() > vortan::kMaxTableMeasures)
      problems.push_back("table of " + std::to_string(table.count()));
    vortan::RunOutput output(fs, kBaseName, vortan::ResultWriters(0));
    output.StartResults(5);
    vortan::WriteBackingConductorTrack(run, header, table, library, output);
    // A lower bound on the events than the conversion's keeps every run
    // fast and reaches the refusal of too long songs just the same.
    vortan::RenderAccompaniment(run, header, table, library, output, 200'000);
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
