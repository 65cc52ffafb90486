#include "main_window.h"

#include <gtest/gtest.h>

#include "fake_desktop.h"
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
  EXPECT_FALSE(window->Command(101));
  EXPECT_TRUE(desktop.events.empty());
  EXPECT_TRUE(window->Command(102));
  EXPECT_EQ(desktop.events, (Events{"dialog *.EX"}));
}

TEST(MainWindow, ClosingItWithoutAConsoleEndsTheProgram) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(desktop, console, NoConversion());
  window.Closed();
  EXPECT_EQ(desktop.events, (Events{"quit 0"}));
}

TEST(MainWindow, ClosingItLeavesTheConsoleInactiveUntilTheUserClosesThat) {
  FakeDesktop desktop;
  Console console(desktop);
  MainWindow window(desktop, console, NoConversion());
  desktop.choice = "/data/song1.EX";
  window.Command(kOpenCommand);
  desktop.events.clear();

  window.Closed();
  EXPECT_TRUE(desktop.events.empty());
  EXPECT_EQ(desktop.view->title, "(Inactive /opt/vortan/VORTANW)");

  desktop.CloseConsole();
  EXPECT_EQ(desktop.events, (Events{"quit 0"}));
}

}  // namespace
}  // namespace vortan::vortanw
