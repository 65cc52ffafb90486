#pragma once

#include "framework/application.h"

namespace vortan::framework {

// Runs app over the toolkit that the build chose (wxWidgets, or the Win32
// API on Windows): loads the program's resources, has app create its main
// window, shows it and handles messages until the program is told to quit.
// Returns the program's exit status.
int RunApplication(Application& app, int argc, char** argv);

}  // namespace vortan::framework
