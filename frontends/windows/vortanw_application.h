#pragma once

#include <memory>
#include <ostream>

#include "console.h"
#include "framework/application.h"
#include "open_command.h"

namespace vortan::vortanw {

// The application object "VORTANWin": its main window, and the console
// window that the program's output is bound to.
class VortanApplication : public framework::Application {
 public:
  // mirror: see Console.
  explicit VortanApplication(ConvertFunction convert,
                             std::ostream* mirror = nullptr);

  std::unique_ptr<framework::FrameWindow> InitMainWindow(
      framework::Desktop& desktop) override;

  Console* console() { return console_.get(); }

 private:
  ConvertFunction convert_;
  std::ostream* mirror_;
  std::unique_ptr<Console> console_;
};

}  // namespace vortan::vortanw
