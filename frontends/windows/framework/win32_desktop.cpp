#include "framework/win32_desktop.h"

#include <commdlg.h>

#include <vector>

#include "framework/win32_console_view.h"
#include "io/windows_names.h"

namespace vortan::framework {
namespace {

constexpr int kIdCancel = 2;

// The dialog's filters for an initial text holding a pattern: the pattern
// itself and all files, each as a name and a pattern, NUL-separated.
std::wstring FiltersFor(const std::wstring& pattern) {
  std::wstring filters =
      L"Captures (" + pattern + L")" + L'\0' + pattern + L'\0';
  filters += std::wstring(L"All files (*.*)") + L'\0' + L"*.*" + L'\0';
  return filters;
}

// "EX" for the pattern "*.EX": given to a name typed without extension.
std::wstring ExtensionOf(const std::wstring& pattern) {
  const size_t dot = pattern.rfind(L'.');
  if (dot == std::wstring::npos) return std::wstring();
  const std::wstring extension = pattern.substr(dot + 1);
  return extension.find_first_of(L"*?") == std::wstring::npos ? extension : L"";
}

}  // namespace

int Win32Desktop::RunFileOpenDialog(std::string& buffer) {
  const std::wstring initial = WideName(buffer);
  const bool isPattern = initial.find_first_of(L"*?") != std::wstring::npos;
  const std::wstring filters = FiltersFor(isPattern ? initial : L"*.*");
  const std::wstring extension = isPattern ? ExtensionOf(initial) : L"";
  std::vector<wchar_t> file(32768, L'\0');
  if (!isPattern) initial.copy(file.data(), file.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = mainWindow_;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&dialog)) return kIdCancel;
  buffer = Utf8Name(file.data());
  return kIdOk;
}

std::unique_ptr<ConsoleView> Win32Desktop::CreateConsoleView(
    const std::string& title, int columns, int rows,
    std::function<void()> onClosed) {
  auto view = std::make_unique<Win32ConsoleView>(
      instance_, mainWindow_, title, columns, rows, std::move(onClosed));
  view->Show();
  return view;
}

// The cursor stays as set while a conversion runs, since no message that
// could change it is handled meanwhile.
void Win32Desktop::SetBusyCursor(bool busy) {
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Win32Desktop::ShowStopMessage(const std::string& caption,
                                   const std::string& text) {
  MessageBoxW(mainWindow_, WideName(text).c_str(), WideName(caption).c_str(),
              MB_OK | MB_ICONSTOP);
}

bool Win32Desktop::SetCurrentDirectory(const std::string& dir) {
  return SetCurrentDirectoryW(WideName(dir).c_str()) != 0;
}

std::string Win32Desktop::ProgramFileName() {
  std::vector<wchar_t> name(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (length == 0 || length >= name.size()) return "VORTANW";
  return Utf8Name(name.data());
}

// The windows go when the message loop has ended (RunApplication); the
// first status asked for is the program's.
void Win32Desktop::Quit(int exitStatus) {
  if (quitting_) return;
  quitting_ = true;
  exitStatus_ = exitStatus;
  SetBusyCursor(false);
  PostQuitMessage(exitStatus);
}

}  // namespace vortan::framework
