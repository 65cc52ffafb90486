#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/desktop.h"

namespace vortan::framework {

// A console window on the Win32 API: a window of its own that paints its
// rows of text in a fixed-pitch font, sized to columns x rows characters.
class Win32ConsoleView : public ConsoleView {
 public:
  // Creates the window hidden; owner is the window it is placed below.
  Win32ConsoleView(HINSTANCE instance, HWND owner, const std::string& title,
                   int columns, int rows, std::function<void()> onClosed);
  ~Win32ConsoleView() override;
  Win32ConsoleView(const Win32ConsoleView&) = delete;
  Win32ConsoleView& operator=(const Win32ConsoleView&) = delete;

  void ShowText(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void Show();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam);
  void Paint();
  void Destroyed();

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::wstring> rows_;
  std::function<void()> onClosed_;
};

}  // namespace vortan::framework
