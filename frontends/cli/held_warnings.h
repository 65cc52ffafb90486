#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "frontends/cli/missing_libraries.h"
#include "inspect/capture_info.h"
#include "io/progress_console.h"

namespace vortan {

// Passes the conversion's progress on and holds its warnings, which vort
// says after the song's line, the one that follows from missing libraries
// folded into what vort says about those.
class HeldWarnings : public ProgressConsole {
 public:
  explicit HeldWarnings(CliConsole& console) : console_(console) {}
  void Write(std::string_view text) override { console_.Write(text); }
  void Warn(std::string_view line) override { lines_.emplace_back(line); }

  // One of the warnings says that chord changes were dropped.
  bool ChordsDropped() const {
    for (const std::string& line : lines_)
      if (IsChordsDroppedWarning(line)) return true;
    return false;
  }
  // Says the warnings held, leaving out the chord-drop one when folded.
  void Release(bool foldChordsDropped) {
    for (const std::string& line : lines_)
      if (!(foldChordsDropped && IsChordsDroppedWarning(line)))
        console_.Warn(line);
    lines_.clear();
  }
  // Says the warnings held and, for a song that plays sections whose
  // libraries were not found in folder, the one message about those, with
  // the chord-drop warning folded into it.
  void ReleaseWithMissingLibraries(const std::string& capture,
                                   const std::string& folder,
                                   const SongInfo& song) {
    std::vector<std::string> missing =
        MissingLibrariesMessage(capture, folder, song, ChordsDropped(), true);
    Release(!missing.empty());
    for (const std::string& line : missing) console_.Warn(line);
  }

 private:
  CliConsole& console_;
  std::vector<std::string> lines_;
};

}  // namespace vortan
