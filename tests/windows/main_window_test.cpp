/*
 * Checks the main window through its commands: what the application creates, how the message
 * follows the result of a conversion, and which closing ends the program. The tests pass in a
 * ConvertFunction that returns a fixed result or throws, so no capture file is needed, while the
 * open command around it runs against FakeDesktop.
 */
#include "main_window.h"

#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "io/vortan_error.h"
#include "vortanw_application.h"

namespace vortan::vortanw {
namespace {

using Events = std::vector<std::string>;

ConvertFunction NoConversion() {
  return [](const std::string&, ProgressConsole&) {
    return ConversionResult::kConverted;
  };
}

TEST(MainWindow, TheApplicationsWindowRunsOpenOnCommand102Only) {
  FakeDesktop desktop;
  VortanApplication app(NoConversion());
  std::unique_ptr<framework::FrameWindow> window = app.InitMainWindow(desktop);

  EXPECT_EQ(app.name(), "VORTANWin");
  EXPECT_EQ(window->title(), "VORTAN for Windows");
  EXPECT_EQ(window->menuResource(), "MENU");
  // A command the window does not know returns false and leaves the desktop untouched. 102 returns
  // true even though the dialog is cancelled, choice being unset, so the dialog is the only event.
  EXPECT_FALSE(window->Command(101));
  EXPECT_TRUE(desktop.events.empty());
  EXPECT_TRUE(window->Command(102));
  EXPECT_EQ(desktop.events, (Events{"dialog *.EX"}));
}

ConvertFunction Answering(ConversionResult result) {
  // result is captured by value because the returned function outlives the parameter.
  return [result](const std::string&, ProgressConsole&) { return result; };
}

TEST(MainWindow, SaysWhatToDoAndThenWhatTheLastConversionDid) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(desktop, console, Answering(ConversionResult::kConverted));
  std::vector<std::string> shown;
  // Registering does not report the message already there, and a cancelled dialog does not either:
  // shown is still empty after both.
  window.OnMessageChanged(
      [&shown](const std::string& message) { shown.push_back(message); });
  EXPECT_EQ(window.message(), kWelcomeMessage);

  desktop.choice = std::nullopt;  // cancel changes nothing
  window.Command(kOpenCommand);
  EXPECT_TRUE(shown.empty());

  // The dot in my.dir must not be taken for the extension. The message names the chosen file with
  // its own .ex, but the results after the base name Song1.
  desktop.choice = "/data/my.dir/Song1.ex";
  window.Command(kOpenCommand);
  const std::string converted =
      "Converted Song1.ex\n"
      "The results are in /data/my.dir:\n"
      "  Song1.MID   the Standard MIDI File\n"
      "  Song1.SLG   the same tracks as text\n"
      "\n"
      "File > Open (Ctrl+O) converts another.";
  EXPECT_EQ(window.message(), converted);
  EXPECT_EQ(shown, (Events{converted}));
}

TEST(MainWindow, SaysWhenNothingWasWritten) {
  const struct {
    ConversionResult result;
    std::string firstLine;
  } cases[] = {
      {ConversionResult::kNotSongCapture,
       "Normal.EX is not a song capture; nothing was written."},
      {ConversionResult::kCaptureNotFound,
       "Normal.EX was not found; nothing was written."},
  };
  for (const auto& c : cases) {
    FakeDesktop desktop;
    Console console(desktop);
    MainWindow window(desktop, console, Answering(c.result));
    desktop.choice = "/data/Normal.EX";
    window.Command(kOpenCommand);
    // Only the first line is compared. Without a line end, find gives npos and substr takes the
    // whole message.
    EXPECT_EQ(window.message().substr(0, window.message().find('\n')),
              c.firstLine);
  }
}

TEST(MainWindow, AFailedConversionLeavesTheMessageAsItWas) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(
      desktop, console,
      [](const std::string&, ProgressConsole&) -> ConversionResult {
        // The exception must not leave Command: its number becomes the quit status, and the
        // welcome message stays.
        throw VortanError(100, "Error 100: unexpected end");
      });
  desktop.choice = "/data/Broken.EX";
  window.Command(kOpenCommand);
  EXPECT_EQ(window.message(), kWelcomeMessage);
  EXPECT_EQ(desktop.events.back(), "quit 100");
}

TEST(MainWindow, ClosingItWithoutAConsoleEndsTheProgram) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(desktop, console, NoConversion());
  // No console window was ever shown, so nothing is left to keep the program open and it quits at
  // once.
  window.Closed();
  EXPECT_EQ(desktop.events, (Events{"quit 0"}));
}

TEST(MainWindow, ClosingItLeavesTheConsoleInactiveUntilTheUserClosesThat) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(desktop, console, NoConversion());
  desktop.choice = "/data/song1.EX";
  window.Command(kOpenCommand);
  // Drops the events of the conversion, so the checks below see only what closing causes.
  desktop.events.clear();

  window.Closed();
  EXPECT_TRUE(desktop.events.empty());
  // The conversion opened this console window. Closing the main window only retitles it, and the
  // quit waits until the console is closed too.
  EXPECT_EQ(desktop.view->title, "(Inactive /opt/vortan/VORTANW)");

  desktop.CloseConsole();
  EXPECT_EQ(desktop.events, (Events{"quit 0"}));
}

}  // namespace
}  // namespace vortan::vortanw
