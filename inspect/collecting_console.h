#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/progress_console.h"

namespace vortan {

// A console for stages run only to look inside a capture: progress text is
// dropped, warning lines are kept.
class CollectingConsole : public ProgressConsole {
 public:
  void Write(std::string_view) override {}
  void Warn(std::string_view line) override { warnings.emplace_back(line); }

  std::vector<std::string> warnings;
};

}  // namespace vortan
