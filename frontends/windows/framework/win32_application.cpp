#include <memory>
#include <string>

#include "framework/run_application.h"
#include "framework/win32_desktop.h"
#include "io/windows_names.h"

namespace vortan::framework {
namespace {

constexpr wchar_t kClassName[] = L"VortanFrameWindow";
constexpr int kMainWidth = 480;  // pixels
constexpr int kMainHeight = 240;
constexpr int kMessageMargin = 16;

// What the main window's procedure works with.
struct MainWindowState {
  FrameWindow* window;
  Win32Desktop* desktop;
};

// Draws message in the client area, inside a margin, in the dialogs' font.
void PaintMessage(HWND window, const std::string& message) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  InflateRect(&area, -kMessageMargin, -kMessageMargin);
  HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring text = WideName(message);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, font);
  EndPaint(window, &paint);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam,
                                LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<MainWindowState*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
  if (state != nullptr) {
    switch (message) {
      case WM_COMMAND:
        // A menu command or its accelerator key (not a control's
        // notification: HIWORD 0 and 1 respectively) goes to the window by
        // its identifier.
        if (lParam == 0 && HIWORD(wParam) <= 1 &&
            state->window->Command(LOWORD(wParam)))
          return 0;
        break;
      case WM_PAINT:
        PaintMessage(window, state->window->message());
        return 0;
      case WM_DESTROY:
        state->window->OnMessageChanged(nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        state->desktop->SetMainWindow(nullptr);
        state->window->Closed();
        return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW kind{};
  kind.cbSize = sizeof kind;
  kind.lpfnWndProc = MainWindowProc;
  kind.hInstance = instance;
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  kind.lpszClassName = kClassName;
  return RegisterClassExW(&kind) != 0;
}

void ReportStartFailure(const wchar_t* text) {
  MessageBoxW(nullptr, text, L"VORTANW", MB_OK | MB_ICONSTOP);
}

}  // namespace

// The resources (the menu among them) are those that windres compiled into
// the program.
int RunApplication(Application& app, int, char**) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterMainWindowClass(instance)) {
    ReportStartFailure(L"The main window cannot be created.");
    return 1;
  }
  Win32Desktop desktop(instance);
  std::unique_ptr<FrameWindow> window = app.InitMainWindow(desktop);
  HMENU menu = LoadMenuW(instance, WideName(window->menuResource()).c_str());
  if (menu == nullptr) {
    ReportStartFailure(L"The menu resource is missing.");
    return 1;
  }
  MainWindowState state{window.get(), &desktop};
  // The system's default size would cover most of the screen, and with it
  // the console window, which goes below the main window.
  HWND main =
      CreateWindowExW(0, kClassName, WideName(window->title()).c_str(),
                      WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      kMainWidth, kMainHeight, nullptr, menu, instance, &state);
  if (main == nullptr) {
    DestroyMenu(menu);
    ReportStartFailure(L"The main window cannot be created.");
    return 1;
  }
  desktop.SetMainWindow(main);
  window->OnMessageChanged([main](const std::string&) {
    InvalidateRect(main, nullptr, TRUE);
    UpdateWindow(main);
  });
  ShowWindow(main, SW_SHOWDEFAULT);
  UpdateWindow(main);

  // The menu's keys (Ctrl+O) come from the accelerator table of its name.
  HACCEL keys =
      LoadAcceleratorsW(instance, WideName(window->menuResource()).c_str());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND target = desktop.mainWindow();
    if (keys != nullptr && target != nullptr &&
        TranslateAcceleratorW(target, keys, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // The program ends: its main window goes without being reported closed.
  if (HWND left = desktop.mainWindow(); left != nullptr) {
    SetWindowLongPtrW(left, GWLP_USERDATA, 0);
    DestroyWindow(left);
  }
  return desktop.exitStatus();
}

}  // namespace vortan::framework
