#pragma once

#include <string_view>

#include "frontends/web/run_report.h"
#include "io/progress_console.h"

namespace vortan::web {

// The progress console of a run in the page: keeps everything in the
// report and hands each progress piece on at once.
class WebConsole : public ProgressConsole {
 public:
  WebConsole(RunReport& report, const ProgressSink& onProgress)
      : report_(report), onProgress_(onProgress) {}

  void Write(std::string_view text) override;
  void Warn(std::string_view line) override;

 private:
  RunReport& report_;
  const ProgressSink& onProgress_;
};

}  // namespace vortan::web
