#include "main_window.h"

namespace vortan::vortanw {

MainWindow::MainWindow(framework::Desktop& desktop, Console& console,
                       ConvertFunction convert)
    : FrameWindow("VORTAN for Windows", "MENU"),
      desktop_(desktop),
      console_(console),
      convert_(std::move(convert)) {
  RouteCommand(kOpenCommand,
               [this] { RunOpenCommand(desktop_, console_, convert_); });
}

void MainWindow::Closed() {
  if (console_.HasWindow()) {
    console_.Deactivate();
  } else {
    desktop_.Quit(0);
  }
}

}  // namespace vortan::vortanw
