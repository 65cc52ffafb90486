#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_header.h"
#include "capture/section_kind.h"
#include "convert/convert_capture.h"

namespace vortan::web {

// How one run ended, for the page to act on without reading messages; and
// the text the command-line program would show, which the page shows and
// the tests compare with the native programs.
struct RunReport {
  int status = 0;  // the program's exit status
  // The number of the error that stopped the run (0 when none did: the run
  // succeeded, or found no capture or one of the other kind).
  int errorNumber = 0;
  // The line that tells why a failed run did nothing ("Error 100:
  // unexpected end of file reading CUT.EX", "CUT.EX is not a song
  // capture"); "" when the run succeeded or said nothing.
  std::string errorText;
  // The kind of the capture the run read; nullopt when it is neither kind
  // or could not be read.
  std::optional<CaptureKind> captureKind;
  // Section kinds whose library the song plays but which was not found.
  std::vector<SectionKind> missingSections;
  // What the page shows of the converted song, as page_summary.h's JSON
  // document ("" for a run that converted nothing).
  std::string summary;
  // The paths of the files the run made, in the order it names them.
  std::vector<std::string> results;
  // The warning lines of the run, without errorText.
  std::vector<std::string> warningLines;
  std::string progress;  // what it writes on standard output
  // Its lines on standard error, each ending in '\n': the warnings, then
  // errorText when the run failed with one.
  std::string warnings;
};

// Called with each piece of progress text as soon as the run writes it.
using ProgressSink = std::function<void(std::string_view)>;

// Converts a song capture as vortan does; results outputBase + ".MID" and
// ".SLG".
RunReport ConvertSong(const ConversionRequest& request,
                      const ProgressSink& onProgress);

// Builds baseName + ".$LB" from the all-pattern capture baseName + ".EX" as
// patbank does.
RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress);

}  // namespace vortan::web
