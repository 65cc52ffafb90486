/*
 * Runs the backing-track stage from start to end: one set of open pattern libraries serves the
 * measure table, the conductor track and the accompaniment. The table has to be built first, as
 * both track writers read it.
 */
#include "accomp/convert_backing_track.h"

#include "accomp/accompaniment_renderer.h"
#include "accomp/backing_conductor_track.h"
#include "accomp/pattern_library.h"

namespace vortan {

ConvertedBacking ConvertBackingTrack(const RunContext& run,
                                     const SongHeader& header,
                                     BackingSections sections,
                                     RunOutput& output) {
  ConvertedBacking made;
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  for (SectionKind section : kSectionKinds)
    made.librariesFound[SectionIndex(section)] = library.IsOpen(section);

  run.console.Write("Backing Track ..Reading..");
  // The streams are handed over and used up here.
  made.table = InitMeasureTable(run, header, std::move(sections), library);
  run.console.WriteLine(" End");

  run.console.Write("Track1(Tempo) Convert");
  WriteBackingConductorTrack(run, header, made.table, library, output);
  run.console.WriteLine(" End");

  run.console.WriteLine("Track6,7,8,9(CH 5,6,7,10) Convert");
  // Left without a line end: RenderAccompaniment adds its dots to this line and then ends it.
  run.console.Write("Pattern Reading");
  RenderAccompaniment(run, header, made.table, library, output);
  run.console.WriteLine("Complete!");

  ClosePatternLibraries(library);
  return made;
}

}  // namespace vortan
