#pragma once

#include <string_view>

#include "framework/application.h"

namespace vortan::framework {

// Runs app over wxWidgets: loads the resources (the text of an XRC file),
// has app create its main window, shows it and handles messages until the
// program is told to quit. Returns the program's exit status.
int RunApplication(Application& app, std::string_view resources, int argc,
                   char** argv);

}  // namespace vortan::framework
