#pragma once

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>

#include "framework/desktop.h"

namespace vortan::framework {

// A console window over wxWidgets: a frame holding a read-only text control
// in a fixed-pitch font, sized to columns x rows characters.
class WxConsoleView : public ConsoleView {
 public:
  WxConsoleView(const wxString& title, int columns, int rows,
                std::function<void()> onClosed);
  ~WxConsoleView() override;

  void ShowText(const std::string& text) override;
  void SetTitle(const std::string& title) override;

  wxSize size() const;
  void MoveTo(const wxPoint& position);
  void Show();

 private:
  wxWeakRef<wxFrame> frame_;
  wxTextCtrl* text_ = nullptr;  // owned by frame_
  std::function<void()> onClosed_;
};

}  // namespace vortan::framework
