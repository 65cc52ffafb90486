#pragma once

#include <string>

#include "accomp/run_state.h"

namespace vortan {

// One warning line about the song of the run, kept apart from the progress
// lines (standard error in the console program).
inline void WarnAboutSong(RunState& run, const std::string& text) {
  run.console.Warn(run.FileName(".EX") + ": warning: " + text);
}

}  // namespace vortan
