#pragma once

#include <string>
#include <vector>

#include "track/track.h"

namespace vortan::test {

// One readable line per element between the sentinels, e.g.
// "note d=1 dur=5 n=60 v=100 src=255", "control d=16 7=100".
std::vector<std::string> Listing(const Track& track);

}  // namespace vortan::test
