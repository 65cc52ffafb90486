#include <memory>

#include "framework/run_application.h"
#include "framework/win32_desktop.h"
#include "io/windows_names.h"

namespace vortan::framework {
namespace {

constexpr wchar_t kClassName[] = L"VortanFrameWindow";
constexpr int kMainWidth = 480;  // pixels
constexpr int kMainHeight = 240;

// What the main window's procedure works with.
struct MainWindowState {
  FrameWindow* window;
  Win32Desktop* desktop;
};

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
        // A menu command (not a control's notification) goes to the window
        // by its identifier.
        if (lParam == 0 && HIWORD(wParam) == 0 &&
            state->window->Command(LOWORD(wParam)))
          return 0;
        break;
      case WM_DESTROY:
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
  kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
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
  ShowWindow(main, SW_SHOWDEFAULT);
  UpdateWindow(main);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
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
