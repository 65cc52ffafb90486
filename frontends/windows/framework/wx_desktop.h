#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include "framework/desktop.h"

namespace vortan::framework {

// The desktop services over wxWidgets.
class WxDesktop : public Desktop {
 public:
  // The window that dialogs and message boxes belong to; null once closed.
  void SetMainFrame(wxFrame* frame) { mainFrame_ = frame; }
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
  wxPoint ConsolePosition(const wxSize& size) const;

  wxWeakRef<wxFrame> mainFrame_;
  bool busy_ = false;
  int exitStatus_ = 0;
};

}  // namespace vortan::framework
