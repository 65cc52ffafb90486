/*
 * Ties File > Open to the text of the main window and decides whether closing it ends the program.
 * The constructor routes the command to RunOpenCommand; a returned capture goes through
 * MessageAfter into SetMessage, while nullopt, after Cancel or a failed conversion, leaves the
 * text as it was.
 */
#include "main_window.h"

#include "io/path.h"

namespace vortan::vortanw {
namespace {

constexpr const char* kOpenAnother = "File > Open (Ctrl+O) converts another.";

// What the window says after a conversion of opened ran.
std::string MessageAfter(const OpenedCapture& opened) {
  const std::string name = FileNameOf(opened.path);
  switch (opened.result) {
    case ConversionResult::kConverted: {
      const std::string directory = DirectoryOf(opened.path);
      const std::string base = StemOf(opened.path);
      return "Converted " + name + "\n" + "The results are in " +
             (directory.empty() ? "the current folder" : directory) + ":\n" +
             "  " + base + ".MID   the Standard MIDI File\n" + "  " + base +
             ".SLG   the same tracks as text\n\n" + kOpenAnother;
    }
    case ConversionResult::kCaptureNotFound:
      return name + " was not found; nothing was written.\n\n" + kOpenAnother;
    case ConversionResult::kNotSongCapture:
      return name + " is not a song capture; nothing was written.\n\n" +
             kOpenAnother;
  }
  // Reached only by a value that matches no case; without it the function would end without
  // returning a string.
  return kOpenAnother;
}

}  // namespace

MainWindow::MainWindow(framework::Desktop& desktop, Console& console,
                       ConvertFunction convert)
    : FrameWindow("VORTAN for Windows", "MENU"),
      desktop_(desktop),
      console_(console),
      convert_(std::move(convert)) {
  SetMessage(kWelcomeMessage);
  // The handler keeps this, so it must not run once the window is destroyed.
  RouteCommand(kOpenCommand, [this] {
    if (auto opened = RunOpenCommand(desktop_, console_, convert_)) {
      SetMessage(MessageAfter(*opened));
    }
  });
}

void MainWindow::Closed() {
  if (console_.HasWindow()) {
    console_.Deactivate();
  } else {
    desktop_.Quit(0);
  }
}

}  // namespace vortan::vortanw
