#pragma once

#include "console.h"
#include "framework/desktop.h"
#include "framework/frame_window.h"
#include "open_command.h"

namespace vortan::vortanw {

// Identifier of the menu command File > Open.
constexpr int kOpenCommand = 102;

// What the main window says before the first conversion.
inline constexpr const char* kWelcomeMessage =
    "To convert a song, choose File > Open (Ctrl+O)\n"
    "and pick its capture (SONG.EX).\n"
    "\n"
    "The pattern libraries (Normal.$LB ...) are looked\n"
    "for in the capture's folder; SONG.MID and SONG.SLG\n"
    "are written beside it.";

// The main window: "VORTAN for Windows" with the menu "MENU", whose one
// command is Open. It says what to do, and after each conversion which
// capture was converted and where its results are. Closing it ends the
// program, unless the console window is open: that stays, inactive, until
// the user closes it.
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
