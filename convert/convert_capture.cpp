/*
 * Opens the song capture, checks its header, decodes its data blocks into a song image and hands
 * that to RunConversion, reporting the outcome as a value. The header check, the song header and
 * the block decoding take the same open file one after another, in the order in which a capture
 * stores them.
 */
#include "convert/convert_capture.h"

#include "accomp/run_context.h"
#include "capture/capture_header.h"
#include "capture/capture_reader.h"
#include "io/find_ignoring_case.h"
#include "io/memory_file_system.h"

namespace vortan {
namespace {

// Letters of ".EX" whose case is free on a case-sensitive file system.
constexpr size_t kExtensionLength = 3;

}  // namespace

int ExitStatusFor(ConversionResult result) {
  switch (result) {
    case ConversionResult::kConverted:
      return 0;
    case ConversionResult::kCaptureNotFound:
      return 2;
    case ConversionResult::kNotSongCapture:
      return 1;
  }
  // A value outside the enumeration gives the same status as a file that is not a song capture.
  return 1;
}

ConversionResult ConvertCapture(const ConversionRequest& request,
                                ProgressConsole& console, FileSystem& fs) {
  return ConvertCaptureAndReport(request, console, fs).result;
}

ConversionReport ConvertCaptureAndReport(const ConversionRequest& request,
                                         ProgressConsole& console,
                                         FileSystem& fs) {
  const RunContext run{fs, console, request.baseName, request.libraryDirectory};
  std::optional<BinaryFile> capture =
      OpenIgnoringCaseIfPresent(fs, run.FileName(".EX"), kExtensionLength);
  if (!capture) {
    console.WriteLine("SYSCAP File Not Found!");
    return {ConversionResult::kCaptureNotFound, std::nullopt};
  }

  if (!CheckCaptureHeader(*capture, CaptureKind::kSong)) {
    capture->Close();
    console.Warn(capture->name() + " is not a song capture");
    return {ConversionResult::kNotSongCapture, std::nullopt};
  }
  SongHeader header = ReadSongHeader(*capture);
  // The song image is held in memory, and only while it is open.
  MemoryFileSystem scratch;
  BinaryFile songImage =
      DecodeCaptureBlocks(*capture, scratch, run.FileName(".$SG"));
  // Only the name goes here; the open songImage keeps the bytes reachable until RunConversion
  // closes it.
  scratch.Remove(songImage.name());
  capture->Close();

  // An empty outputBase puts the results next to the capture, under its base name. The marks are
  // passed as a pointer into request, and a null pointer selects the sequencer's own bytes.
  return {ConversionResult::kConverted,
          RunConversion(run, header, songImage,
                        request.outputBase.empty() ? request.baseName
                                                   : request.outputBase,
                        request.daw ? &*request.daw : nullptr)};
}

}  // namespace vortan
