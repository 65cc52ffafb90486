#include "accomp/convert_backing_track.h"

#include "accomp/accompaniment_renderer.h"
#include "accomp/backing_conductor_track.h"
#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"

namespace vortan {

void ConvertBackingTrack(const RunContext& run, const SongHeader& header,
                         BackingSections sections, RunOutput& output) {
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);

  run.console.Write("Backing Track ..Reading..");
  MeasureTable table =
      InitMeasureTable(run, header, std::move(sections), library);
  run.console.WriteLine(" End");

  run.console.Write("Track1(Tempo) Convert");
  WriteBackingConductorTrack(run, header, table, library, output);
  run.console.WriteLine(" End");

  run.console.WriteLine("Track6,7,8,9(CH 5,6,7,10) Convert");
  run.console.Write("Pattern Reading");
  RenderAccompaniment(run, header, table, library, output);
  run.console.WriteLine("Complete!");

  table = MeasureTable();
  ClosePatternLibraries(library);
}

}  // namespace vortan
