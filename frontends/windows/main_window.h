#pragma once

#include "console.h"
#include "framework/desktop.h"
#include "framework/frame_window.h"
#include "open_command.h"

namespace vortan::vortanw {

// Identifier of the menu command File > Open.
constexpr int kOpenCommand = 102;

// The main window: "VORTAN for Windows" with the menu "MENU", whose one
// command is Open. Closing it ends the program, unless the console window
// is open: that stays, inactive, until the user closes it.
class MainWindow : public framework::FrameWindow {
 public:
  MainWindow(framework::Desktop& desktop, Console& console,
             ConvertFunction convert);

  void Closed() override;

 private:
  framework::Desktop& desktop_;
  Console& console_;
  ConvertFunction convert_;
};

}  // namespace vortan::vortanw
