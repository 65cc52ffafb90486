#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The system's name for a macro would rename the Desktop operation.
#undef SetCurrentDirectory

#include "framework/desktop.h"

namespace vortan::framework {

// The desktop services on the Win32 API.
class Win32Desktop : public Desktop {
 public:
  explicit Win32Desktop(HINSTANCE instance) : instance_(instance) {}

  // The window that dialogs and message boxes belong to; null once closed.
  void SetMainWindow(HWND window) { mainWindow_ = window; }
  HWND mainWindow() const { return mainWindow_; }
  int exitStatus() const { return exitStatus_; }

  int RunFileOpenDialog(std::string& buffer) override;
  std::unique_ptr<ConsoleView> CreateConsoleView(
      const std::string& title, int columns, int rows,
      std::function<void()> onClosed) override;
  void SetBusyCursor(bool busy) override;
  void ShowStopMessage(const std::string& caption,
                       const std::string& text) override;
  bool SetCurrentDirectory(const std::string& dir) override;
  std::string ProgramFileName() override;
  void Quit(int exitStatus) override;

 private:
  HINSTANCE instance_;
  HWND mainWindow_ = nullptr;
  bool quitting_ = false;
  int exitStatus_ = 0;
};

}  // namespace vortan::framework
