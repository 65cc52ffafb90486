#pragma once

#include <vector>

#include "capture/section_kind.h"
#include "demo/pattern_dump.h"

namespace demo {

// The demo's accompaniment styles, one set of patterns per section kind.
struct SectionPatterns {
  vortan::SectionKind kind;
  std::vector<Pattern> patterns;
};

// The seven sections in the order of their section kinds 0 to 6.
std::vector<SectionPatterns> DemoPatterns();

}  // namespace demo
