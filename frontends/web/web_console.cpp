#include "frontends/web/web_console.h"

namespace vortan::web {

void WebConsole::Write(std::string_view text) {
  report_.progress.append(text);
  if (onProgress_) onProgress_(text);
}

// One line, as on standard error: line breaks inside become blanks.
void WebConsole::Warn(std::string_view line) {
  for (char c : line)
    report_.warnings.push_back(c == '\n' || c == '\r' ? ' ' : c);
  report_.warnings.push_back('\n');
}

}  // namespace vortan::web
