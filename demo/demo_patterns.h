#pragma once

#include <string>
#include <vector>

#include "demo/pattern_dump.h"

namespace demo {

// The demo's accompaniment styles, one set of patterns per section kind.
struct SectionPatterns {
  std::string sectionName;  // Intro, Normal, Vari, Fill1, Fill2, Ending, User
  std::vector<Pattern> patterns;
};

// The seven sections in the order of their section kinds 0 to 6.
std::vector<SectionPatterns> DemoPatterns();

}  // namespace demo
