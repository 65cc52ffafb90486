#include "frontends/web/web_console.h"

namespace vortan::web {

void WebConsole::Write(std::string_view text) {
  report_.progress.append(text);
  if (onProgress_) onProgress_(text);
}

void WebConsole::Warn(std::string_view line) {
  report_.warnings.append(line);
  report_.warnings.push_back('\n');
}

}  // namespace vortan::web
