/*
 * Turns a capture file into a description of its contents. InspectCapture opens the file, chooses
 * a branch by the kind letter in the header and throws for other kinds. A song goes through the
 * conversion's own stages, with a counter in place of the track writers, and its backing sections,
 * if there are any, then become a described measure table. An all-pattern capture is built into a
 * library in memory, which InspectLibrary reads back.
 */
#include <array>
#include <string>

#include "accomp/measure_table.h"
#include "accomp/pattern_library.h"
#include "accomp/run_context.h"
#include "capture/capture_reader.h"
#include "convert/song_image_splitter.h"
#include "inspect/capture_info.h"
#include "inspect/collecting_console.h"
#include "inspect/recorded_track_counter.h"
#include "inspect/song_description.h"
#include "io/memory_file_system.h"
#include "io/path.h"
#include "io/vortan_error.h"
#include "library_builder/build_pattern_library.h"
#include "output/run_output.h"

namespace vortan {
namespace {

// The kind letter at offset 15, or 0 when the capture is shorter.
uint8_t KindLetter(BinaryFile& capture) {
  // Left uninitialised, so byte 15 may be looked at only after a full read.
  std::array<uint8_t, kCaptureHeaderSize> header;
  size_t got = capture.ReadUpTo(header.data(), header.size());
  // The callers go on with the same open file after this peek, so it is put back at the start.
  capture.Seek(0);
  return got == header.size() ? header[15] : 0;
}

BackingInfo DescribeBacking(const RunContext& run, const SongHeader& header,
                            BackingSections sections) {
  PatternLibrary library =
      OpenPatternLibraries(run.fs, run.console, run.libraryDirectory);
  std::array<bool, kSectionKindCount> found{};
  // A section whose library is not open stays false; MissingLibraries later names it only if some
  // measure plays that section.
  for (SectionKind section : kSectionKinds)
    found[SectionIndex(section)] = library.IsOpen(section);
  MeasureTable table =
      InitMeasureTable(run, header, std::move(sections), library);
  BackingInfo backing = DescribeBackingTable(header, table, found, &library);
  // Closed only after the description, because DescribeBackingTable reads the pattern names
  // through the open libraries.
  ClosePatternLibraries(library);
  return backing;
}

SongInfo InspectSong(FileSystem& fs, BinaryFile& capture,
                     const std::string& captureFile,
                     const std::string& libraryDirectory) {
  CollectingConsole console;
  // The stages name their files after the capture's path without its
  // extension, so that their messages read as in a conversion.
  const RunContext run{fs, console, WithoutExtension(captureFile),
                       libraryDirectory};
  CheckCaptureHeader(capture, CaptureKind::kSong);
  SongHeader header = ReadSongHeader(capture);
  MemoryFileSystem scratch;
  BinaryFile songImage =
      DecodeCaptureBlocks(capture, scratch, run.FileName(".$SG"));
  // SplitSongImage works on songImage alone, so the capture is finished with once its blocks are
  // decoded.
  capture.Close();

  // The recorded tracks go to a counter in place of the results; the
  // output is never started, so nothing is written.
  SongInfo song = DescribeSongHeader(header);
  std::vector<std::unique_ptr<TrackWriter>> writers;
  // The counter keeps a reference to song.tracks and fills it while the image is split, so song
  // has to be declared before output and outlive it.
  writers.push_back(std::make_unique<RecordedTrackCounter>(song.tracks));
  RunOutput output(fs, run.baseName, std::move(writers));
  SongImageParts parts = SplitSongImage(run, header, songImage, output);

  if (parts.backing)
    song.backing = DescribeBacking(run, header, std::move(*parts.backing));
  // Moved last, since DescribeBacking reports to the same console through run and its warnings
  // belong in the list too.
  song.warnings = std::move(console.warnings);
  return song;
}

// The library is built in memory, as patbank would build it.
std::vector<PatternInfo> InspectPatternCapture(BinaryFile& capture,
                                               const std::string& file) {
  CollectingConsole console;
  MemoryFileSystem memory;
  BuildPatternLibrary(memory, capture, WithoutExtension(file), console)
      .Commit();
  capture.Close();
  // This must be the name the library was committed under in memory: the capture's path with its
  // extension replaced by .$LB.
  return InspectLibrary(memory, WithoutExtension(file) + ".$LB").patterns;
}

}  // namespace

CaptureInfo InspectCapture(FileSystem& fs, const std::string& captureFile,
                           const std::string& libraryDirectory) {
  BinaryFile capture = BinaryFile::OpenForReading(fs, captureFile);
  CaptureInfo info;
  info.file = captureFile;
  // The letter can be any byte value, so the cast may match neither case; the default branch takes
  // those.
  switch (static_cast<CaptureKind>(KindLetter(capture))) {
    case CaptureKind::kSong:
      info.kind = CaptureKind::kSong;
      info.song = InspectSong(fs, capture, captureFile, libraryDirectory);
      return info;
    case CaptureKind::kAllPatterns:
      info.kind = CaptureKind::kAllPatterns;
      info.patterns = InspectPatternCapture(capture, captureFile);
      return info;
    default:
      throw VortanError(kGeneralFailure,
                        captureFile +
                            " is neither a song capture nor an all-pattern "
                            "capture");
  }
}

}  // namespace vortan
