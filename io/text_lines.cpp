#include "io/text_lines.h"

#include <algorithm>

namespace vortan {

void AppendLinesCut(std::string_view text, size_t maxLength, std::string& out) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    out.append(text.substr(at, std::min(end - at, maxLength)));
    out.append("\r\n");
    at = end;
    if (at == text.size()) break;
    // A carriage return ends the line, with the line feed after it if any.
    if (text[at++] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

}  // namespace vortan
