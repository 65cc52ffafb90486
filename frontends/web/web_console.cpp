#include "frontends/web/web_console.h"

#include <string>

namespace vortan::web {

void WebConsole::Write(std::string_view text) {
  report_.progress.append(text);
  if (onProgress_) onProgress_(text);
}

// One line, as on standard error: line breaks inside become blanks.
void WebConsole::Warn(std::string_view line) {
  std::string& shown = report_.warningLines.emplace_back(line);
  for (char& c : shown)
    if (c == '\n' || c == '\r') c = ' ';
  report_.warnings += shown;
  report_.warnings.push_back('\n');
}

}  // namespace vortan::web
