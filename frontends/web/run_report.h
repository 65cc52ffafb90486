#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "convert/convert_capture.h"

namespace vortan::web {

// How one run ended, as the command-line program would tell it: the page
// shows the same text and the tests compare it with the native programs.
struct RunReport {
  int status = 0;        // the program's exit status
  std::string progress;  // what it writes on standard output
  // Its lines on standard error, each ending in '\n': warnings, and the
  // numbered error report ("Error 100: ...") of a run that failed.
  std::string warnings;
};

// Called with each piece of progress text as soon as the run writes it.
using ProgressSink = std::function<void(std::string_view)>;

// Converts a song capture as vortan does.
RunReport ConvertSong(const ConversionRequest& request,
                      const ProgressSink& onProgress);

// Builds baseName + ".$LB" from the all-pattern capture baseName + ".EX" as
// patbank does.
RunReport BuildLibrary(const std::string& baseName,
                       const ProgressSink& onProgress);

}  // namespace vortan::web
