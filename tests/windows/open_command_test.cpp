/*
 * Checks the order of steps in RunOpenCommand: ask for a file, show the console, enter the
 * capture's directory, set the busy cursor, convert, restore the cursor. FakeConversion writes
 * into the same event list as FakeDesktop, so comparing that one list proves the order across
 * both. A failing conversion still restores the cursor, and then come a stop message and a quit
 * with an error status.
 */
#include "open_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "io/vortan_error.h"

namespace vortan::vortanw {
namespace {

using Events = std::vector<std::string>;

// A conversion that notes how it was called and writes a progress line.
struct FakeConversion {
  explicit FakeConversion(FakeDesktop& desktop) : desktop(desktop) {}

  // The returned function holds this, so the FakeConversion must outlive it, and a failure set
  // later still takes effect. The event records the directory and the busy state at the moment of
  // the call, which shows that both were set before converting.
  ConvertFunction Function() {
    return [this](const std::string& baseName, ProgressConsole& console) {
      desktop.events.push_back("convert " + baseName + " in " +
                               desktop.currentDirectory +
                               (desktop.busy ? " while busy" : ""));
      console.WriteLine("Track2(CH 1) Convert[..Reading....Writing..] End");
      // Comes after the event and the progress line, so a failure strikes once the conversion has
      // begun.
      if (failure) failure();
      return ConversionResult::kConverted;
    };
  }

  FakeDesktop& desktop;
  std::function<void()> failure;  // throws, when set
};

TEST(OpenCommand, CancelDoesNothing) {
  FakeDesktop desktop;
  Console console(desktop);
  FakeConversion conversion(desktop);
  desktop.choice = std::nullopt;

  RunOpenCommand(desktop, console, conversion.Function());

  // After a cancel nothing follows the dialog, not even the console window.
  EXPECT_EQ(desktop.events, (Events{"dialog *.EX"}));
  EXPECT_FALSE(console.HasWindow());
}

TEST(OpenCommand, ConvertsTheChosenCaptureInItsDirectory) {
  FakeDesktop desktop;
  Console console(desktop);
  FakeConversion conversion(desktop);
  desktop.choice = "/data/my.dir/Song1.ex";

  RunOpenCommand(desktop, console, conversion.Function());

  EXPECT_EQ(desktop.events,
            (Events{"dialog *.EX", "console /opt/vortan/VORTANW 80x25",
                    "cd /data/my.dir", "busy",
                    "convert /data/my.dir/Song1 in /data/my.dir while busy",
                    "normal cursor"}));
  EXPECT_EQ(desktop.view->text,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n");
}

TEST(OpenCommand, LaterConversionsAddTheirLinesToTheSameWindow) {
  FakeDesktop desktop;
  Console console(desktop);
  FakeConversion conversion(desktop);
  desktop.choice = "/data/song1.EX";
  RunOpenCommand(desktop, console, conversion.Function());
  desktop.choice = "/data/song2.EX";
  RunOpenCommand(desktop, console, conversion.Function());

  int windowsCreated = 0;
  for (const std::string& event : desktop.events) {
    // rfind from position 0 can match only at the start, so this adds 1 for each event that begins
    // with "console ".
    windowsCreated += event.rfind("console ", 0) == 0;
  }
  EXPECT_EQ(windowsCreated, 1);
  EXPECT_EQ(desktop.view->text,
            "Track2(CH 1) Convert[..Reading....Writing..] End\n"
            "Track2(CH 1) Convert[..Reading....Writing..] End\n");
}

TEST(OpenCommand, ADirectoryThatCannotBeEnteredIsReportedAndTheRunGoesOn) {
  FakeDesktop desktop;
  Console console(desktop);
  FakeConversion conversion(desktop);
  desktop.choice = "/gone/song1.EX";
  desktop.directoryExists = false;

  RunOpenCommand(desktop, console, conversion.Function());

  // The console's 80 columns wrap the line.
  const auto& rows = console.model().rows();
  // The warning is 101 characters long: 80 fill the first row and 21 go into the second. Stopping
  // here keeps rows[1] from being read out of range.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0] + rows[1],
            "/gone: warning: cannot change to this folder; the pattern "
            "libraries are looked for in the current one");
  // Event 4 follows the dialog, console, cd and busy events. The two spaces after "in" surround
  // the directory, which is still empty because the change failed; the base name keeps its full
  // path all the same.
  EXPECT_EQ(desktop.events.at(4), "convert /gone/song1 in  while busy");
}

TEST(OpenCommand, AFailedConversionIsReportedThenTheProgramEnds) {
  struct FailureCase {
    std::function<void()> failure;
    std::string report;
    int status;
  };
  // An IoError ends the program with its own code, 100 for kReadFailure and 5 for kAccessDenied. A
  // std::length_error carries no such code and is reported as Error 1 with status 1.
  const FailureCase cases[] = {
      {[] {
         throw IoError(kReadFailure, "unexpected end of file reading",
                       "/data/song1.$SG");
       },
       "Error 100: unexpected end of file reading /data/song1.$SG", 100},
      {[] { throw IoError(kAccessDenied, "cannot create", "/data/song1.MID"); },
       "Error 5: cannot create /data/song1.MID", 5},
      {[] { throw std::length_error("vector too long"); },
       "Error 1: vector too long", 1},
  };
  for (const FailureCase& c : cases) {
    FakeDesktop desktop;
    Console console(desktop);
    FakeConversion conversion(desktop);
    conversion.failure = c.failure;
    desktop.choice = "/data/song1.EX";

    RunOpenCommand(desktop, console, conversion.Function());

    // The last three events are enough: the cursor must be back to normal before the message
    // appears, and the quit comes after both.
    const Events tail(desktop.events.end() - 3, desktop.events.end());
    EXPECT_EQ(tail, (Events{"normal cursor",
                            "stop message VORTAN for Windows: " + c.report,
                            "quit " + std::to_string(c.status)}));
  }
}

}  // namespace
}  // namespace vortan::vortanw
