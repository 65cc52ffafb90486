#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vortan::framework {

// Result code of a modal dialog that the user confirmed.
constexpr int kIdOk = 1;

// A console window on the screen: a text window of a fixed number of
// columns and rows.
class ConsoleView {
 public:
  virtual ~ConsoleView() = default;
  // Shows text in place of what was shown and repaints at once, so that it
  // appears even while the program handles no messages.
  virtual void ShowText(const std::string& text) = 0;
  virtual void SetTitle(const std::string& title) = 0;
};

// What the framework does for a program besides running its main window:
// dialogs, windows, the cursor, the current directory and the program's end.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // Runs the standard file-open dialog modally over the main window. buffer
  // is its initial text: a pattern such as "*.EX" filters the list, a file
  // name is preselected. Returns kIdOk when the user confirmed a file and
  // then leaves the file's full path in buffer; any other value otherwise.
  virtual int RunFileOpenDialog(std::string& buffer) = 0;

  // Creates and shows a console window of columns x rows characters.
  // onClosed runs after the user has closed it; the view is inert then.
  virtual std::unique_ptr<ConsoleView> CreateConsoleView(
      const std::string& title, int columns, int rows,
      std::function<void()> onClosed) = 0;

  // Shows the wait cursor over every window, or the normal cursor again.
  virtual void SetBusyCursor(bool busy) = 0;

  // A modal message box with the stop icon and an OK button.
  virtual void ShowStopMessage(const std::string& caption,
                               const std::string& text) = 0;

  // Makes dir the current directory; false when that fails.
  virtual bool SetCurrentDirectory(const std::string& dir) = 0;

  // The full file name of the running program.
  virtual std::string ProgramFileName() = 0;

  // Closes every window and ends the program with exitStatus once the
  // message being handled returns.
  virtual void Quit(int exitStatus) = 0;
};

}  // namespace vortan::framework
