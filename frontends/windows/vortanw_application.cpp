/*
 * Creates the console before the main window, which keeps a reference to it; the application owns
 * the console, which must outlive the window handed to the caller.
 */
#include "vortanw_application.h"

#include "main_window.h"

namespace vortan::vortanw {

VortanApplication::VortanApplication(ConvertFunction convert,
                                     std::ostream* mirror)
    : Application("VORTANWin"), convert_(std::move(convert)), mirror_(mirror) {}

std::unique_ptr<framework::FrameWindow> VortanApplication::InitMainWindow(
    framework::Desktop& desktop) {
  console_ = std::make_unique<Console>(desktop, mirror_);
  return std::make_unique<MainWindow>(desktop, *console_, convert_);
}

}  // namespace vortan::vortanw
