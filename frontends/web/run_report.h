#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "convert/convert_capture.h"

namespace vortan::web {

// How one run ended, in the terms of the command-line programs, so the page
// can tell what vortan or patbank would have told.
struct RunReport {
  int status = 0;        // the program's exit status
  std::string progress;  // what it writes on standard output
  std::string
      warnings;  // its warning lines on standard error, each ending in '\n'
  int errorNumber = 0;  // the number of the error that ended the run, else 0
  std::string error;    // that error's one-line report, else ""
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
