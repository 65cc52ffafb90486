#pragma once

#include <string>
#include <string_view>

namespace vortan {

// A message as one safe line for a terminal: every control character (a
// line break, an escape sequence's ESC, DEL) that a file or song name
// brought into it is shown as \xHH, as the chord chart shows names, so
// that it can neither break the line nor drive the terminal. Other bytes,
// UTF-8 names among them, stay as they are.
std::string ShownLine(std::string_view text);

}  // namespace vortan
