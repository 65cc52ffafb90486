#include "convert/convert_capture.h"

#include "accomp/run_state.h"
#include "capture/capture_header.h"
#include "capture/capture_reader.h"
#include "convert/conversion_run.h"
#include "io/find_ignoring_case.h"
#include "io/vortan_error.h"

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
  return 1;
}

ConversionResult ConvertCapture(const ConversionRequest& request,
                                ProgressConsole& console, FileSystem& fs) {
  RunState run(fs, console, request.baseName);
  run.libraryDirectory = request.libraryDirectory;
  run.outputBase =
      request.outputBase.empty() ? request.baseName : request.outputBase;

  std::optional<BinaryFile> capture;
  try {
    capture = OpenIgnoringCase(fs, run.FileName(".EX"), kExtensionLength);
  } catch (const VortanError&) {
    console.WriteLine("SYSCAP File Not Found!");
    return ConversionResult::kCaptureNotFound;
  }

  if (!CheckCaptureHeader(*capture, CaptureKind::kSong)) {
    capture->Close();
    console.Warn(capture->name() + " is not a song capture");
    return ConversionResult::kNotSongCapture;
  }
  run.songHeader = ReadSongHeader(*capture);
  BinaryFile songImage =
      DecodeCaptureBlocks(*capture, run.scratch, run.FileName(".$SG"));
  capture->Close();

  RunConversion(run, songImage, request.daw ? &*request.daw : nullptr);
  return ConversionResult::kConverted;
}

}  // namespace vortan
