#pragma once

#include <string_view>

namespace vortan::vortanw {

// The program's resources: the text of vortanw.xrc, built into the program.
std::string_view ResourceText();

}  // namespace vortan::vortanw
