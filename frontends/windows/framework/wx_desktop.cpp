#include "framework/wx_desktop.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/wx.h>
// After the message box declarations it builds on.
#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/wx_console_view.h"

namespace vortan::framework {
namespace {

constexpr int kIdCancel = 2;

// The dialog's filters for an initial text holding a pattern: the pattern
// itself, with its lower-case form too where file names are case-sensitive,
// and all files.
wxString FiltersFor(const wxString& pattern) {
  wxString patterns = pattern;
  if (pattern.Lower() != pattern) patterns += ";" + pattern.Lower();
  return pattern + "|" + patterns + "|" + _("All files") + " (*)|*";
}

}  // namespace

int WxDesktop::RunFileOpenDialog(std::string& buffer) {
  const wxString initial(buffer.c_str(), *wxConvFileName);
  const bool isPattern = initial.find_first_of("*?") != wxString::npos;
  wxFileDialog dialog(mainFrame_.get(), _("Open"), wxGetCwd(),
                      isPattern ? wxString() : initial,
                      isPattern ? FiltersFor(initial) : wxString("*"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return kIdCancel;
  buffer = dialog.GetPath().mb_str(*wxConvFileName).data();
  return kIdOk;
}

std::unique_ptr<ConsoleView> WxDesktop::CreateConsoleView(
    const std::string& title, int columns, int rows,
    std::function<void()> onClosed) {
  auto view = std::make_unique<WxConsoleView>(
      wxString::FromUTF8(title), columns, rows, std::move(onClosed));
  view->MoveTo(ConsolePosition(view->size()));
  view->Show();
  return view;
}

// Below the main window, or else to its right, where the console fits on
// the main window's display; otherwise wherever the system puts new windows.
wxPoint WxDesktop::ConsolePosition(const wxSize& size) const {
  if (!mainFrame_) return wxDefaultPosition;
  const int displayIndex = wxDisplay::GetFromWindow(mainFrame_.get());
  if (displayIndex == wxNOT_FOUND) return wxDefaultPosition;
  const wxRect area = wxDisplay(displayIndex).GetClientArea();
  const wxRect main = mainFrame_->GetRect();
  for (const wxPoint& corner : {wxPoint(main.GetLeft(), main.GetBottom() + 1),
                                wxPoint(main.GetRight() + 1, main.GetTop())}) {
    if (area.Contains(wxRect(corner, size))) return corner;
  }
  return wxDefaultPosition;
}

void WxDesktop::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

// The generic message box: GTK's own shows no icon.
void WxDesktop::ShowStopMessage(const std::string& caption,
                                const std::string& text) {
  wxGenericMessageDialog box(mainFrame_.get(), wxString::FromUTF8(text),
                             wxString::FromUTF8(caption), wxOK | wxICON_STOP);
  box.ShowModal();
}

bool WxDesktop::SetCurrentDirectory(const std::string& dir) {
  std::error_code error;
  std::filesystem::current_path(dir, error);
  return !error;
}

std::string WxDesktop::ProgramFileName() {
  return wxStandardPaths::Get().GetExecutablePath().utf8_string();
}

void WxDesktop::Quit(int exitStatus) {
  exitStatus_ = exitStatus;
  SetBusyCursor(false);
  const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(),
                                       wxTopLevelWindows.end());
  for (wxWindow* window : windows) {
    // Dialogs are modal and belong to the code that runs them.
    if (!dynamic_cast<wxDialog*>(window)) window->Destroy();
  }
  wxTheApp->ExitMainLoop();
}

}  // namespace vortan::framework
