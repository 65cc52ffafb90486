#pragma once

#include <optional>
#include <string>

#include "convert/conversion_run.h"
#include "io/file_system.h"
#include "io/progress_console.h"
#include "output/daw_midi_writer.h"

namespace vortan {

enum class ConversionResult {
  kConverted,        // BASE.MID and BASE.SLG written
  kCaptureNotFound,  // "SYSCAP File Not Found!" shown, nothing written
  kNotSongCapture,   // warning shown, nothing written
};

// The exit status the programs give for a result: 0 converted, 2 capture
// not found, 1 not a song capture.
int ExitStatusFor(ConversionResult result);

// What one conversion reads and where its results go.
struct ConversionRequest {
  // The capture's path without extension.
  std::string baseName = "";
  // Where the pattern libraries are; "" = the current directory.
  std::string libraryDirectory = "";
  // The results' path without extension; "" = baseName.
  std::string outputBase = "";
  // The MIDI file for DAWs and notation programs with these marks; nullopt
  // for the sequencer's own bytes.
  std::optional<DawMarks> daw = std::nullopt;
};

// Converts the capture baseName + ".EX" into outputBase + ".MID" and ".SLG".
// Progress lines go to console. A failed file operation or another fatal
// condition throws VortanError carrying the error number; the run then
// leaves no file of its own and earlier results as they were.
ConversionResult ConvertCapture(const ConversionRequest& request,
                                ProgressConsole& console,
                                FileSystem& fs = RealFileSystem());

// The outcome of a conversion and, when it converted, what it made.
struct ConversionReport {
  ConversionResult result = ConversionResult::kConverted;
  std::optional<ConvertedSong> song;  // with kConverted
};

// ConvertCapture for a caller that says what the results hold.
ConversionReport ConvertCaptureAndReport(const ConversionRequest& request,
                                         ProgressConsole& console,
                                         FileSystem& fs = RealFileSystem());

}  // namespace vortan
