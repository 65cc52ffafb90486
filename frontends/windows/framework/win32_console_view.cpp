/*
 * Shows console text as rows painted in a Win32 window of its own. The constructor turns the
 * wanted columns and rows into a window size and hands this to CreateWindowExW, so that WindowProc
 * can pass later messages on to the view. ShowText stores the rows and forces a repaint, which
 * comes back through WindowProc to Paint. Closing ends in Destroyed, which clears window_; from
 * then on ShowText, SetTitle and Show do nothing.
 */
#include "framework/win32_console_view.h"

#include "io/windows_names.h"

namespace vortan::framework {
namespace {

constexpr wchar_t kClassName[] = L"VortanConsoleWindow";
constexpr int kMargin = 4;  // pixels around the text
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterClassOnce(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW kind{};
  // A window class stays registered when its windows go, so a later console finds it here and does
  // not register it twice.
  if (GetClassInfoExW(instance, kClassName, &kind)) return;
  kind.cbSize = sizeof kind;
  kind.lpfnWndProc = procedure;
  kind.hInstance = instance;
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  kind.lpszClassName = kClassName;
  RegisterClassExW(&kind);
}

// Text is UTF-8 as the console model keeps it; a line end starts a row.
std::vector<std::wstring> Rows(const std::string& text) {
  std::vector<std::wstring> rows;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // At the last row end is npos, and the huge count makes substr take the rest. "a\nb\n" gives
    // "a", "b" and an empty row; empty text gives one empty row.
    rows.push_back(WideName(text.substr(start, end - start)));
    if (end == std::string::npos) return rows;
    start = end + 1;
  }
}

// Measures on the screen's device context because the window, whose size depends on the result,
// does not exist yet.
SIZE CharacterCell(HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics;
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return SIZE{metrics.tmAveCharWidth, metrics.tmHeight};
}

// Below the owner window, or else to its right, where the console fits on
// the screen; otherwise wherever the system puts new windows.
POINT Placement(HWND owner, SIZE size) {
  RECT main;
  if (owner != nullptr && GetWindowRect(owner, &main)) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    for (POINT corner :
         {POINT{main.left, main.bottom}, POINT{main.right, main.top}}) {
      // With a screen height of 1080, a main window ending at 700 and a console 420 high, 1120 is
      // too low, so the corner to the right is tried.
      if (corner.x + size.cx <= width && corner.y + size.cy <= height)
        return corner;
    }
  }
  return POINT{CW_USEDEFAULT, CW_USEDEFAULT};
}

}  // namespace

Win32ConsoleView::Win32ConsoleView(HINSTANCE instance, HWND owner,
                                   const std::string& title, int columns,
                                   int rows, std::function<void()> onClosed)
    : onClosed_(std::move(onClosed)) {
  RegisterClassOnce(instance, WindowProc);
  // A negative height sets the character height without internal leading, so the row height has to
  // be measured.
  font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  const SIZE cell = CharacterCell(font_);
  // A cell of 10 x 18 with 80 columns and 25 rows gives a client area of 808 x 458.
  // AdjustWindowRectEx then moves the edges outwards, left and top below zero, hence the
  // subtractions for size.
  RECT frame{0, 0, columns * cell.cx + 2 * kMargin,
             rows * cell.cy + 2 * kMargin};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  const POINT at = Placement(owner, size);
  window_ =
      CreateWindowExW(0, kClassName, WideName(title).c_str(), kStyle, at.x,
                      at.y, size.cx, size.cy, nullptr, nullptr, instance, this);
}

Win32ConsoleView::~Win32ConsoleView() {
  if (window_ != nullptr) {
    // Going away with the program, not closed by the user.
    onClosed_ = nullptr;
    // Sends WM_DESTROY before it returns, so Destroyed still runs on this object, now without a
    // callback.
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void Win32ConsoleView::ShowText(const std::string& text) {
  if (window_ == nullptr) return;
  rows_ = Rows(text);
  // Paint now: a conversion runs on this thread and lets no message through
  // until it ends.
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

void Win32ConsoleView::SetTitle(const std::string& title) {
  if (window_ != nullptr) SetWindowTextW(window_, WideName(title).c_str());
}

void Win32ConsoleView::Show() {
  if (window_ == nullptr) return;
  // The main window stays the active one, with its menu.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
}

void Win32ConsoleView::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  HGDIOBJ previous = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  int y = kMargin;
  for (const std::wstring& row : rows_) {
    TextOutW(dc, kMargin, y, row.c_str(), static_cast<int>(row.size()));
    y += metrics.tmHeight;
  }
  SelectObject(dc, previous);
  EndPaint(window_, &paint);
}

// The user closed the window. onClosed may delete this view: it runs last,
// from a local.
void Win32ConsoleView::Destroyed() {
  // Messages that follow WM_DESTROY must not reach a view that onClosed may have deleted.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  // Cleared before the callback, so that a destructor run from it does not destroy the window
  // again.
  window_ = nullptr;
  const std::function<void()> onClosed = std::move(onClosed_);
  if (onClosed) onClosed();
}

LRESULT CALLBACK Win32ConsoleView::WindowProc(HWND window, UINT message,
                                              WPARAM wParam, LPARAM lParam) {
  // Messages sent before this one find no view and get the default handling. This one goes on to
  // DefWindowProcW too, since creation fails if it returns FALSE.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* created = static_cast<Win32ConsoleView*>(create->lpCreateParams);
    created->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(created));
  }
  auto* view = reinterpret_cast<Win32ConsoleView*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view != nullptr) {
    switch (message) {
      case WM_PAINT:
        view->Paint();
        return 0;
      case WM_DESTROY:
        view->Destroyed();
        return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vortan::framework
