#pragma once

#include <string_view>

namespace vortan::vortanw {

// The program's resources for the wxWidgets build: the text of vortanw.xrc,
// built into the program. (The Win32 build links vortanw.rc instead.)
std::string_view ResourceText();

}  // namespace vortan::vortanw
