#include "framework/wx_console_view.h"

#include <wx/wx.h>

namespace vortan::framework {
namespace {

// Console text is UTF-8 as a rule; bytes that are not are shown one
// character each rather than dropping the whole text.
wxString ToWxString(const std::string& text) {
  wxString converted = wxString::FromUTF8(text);
  if (converted.empty() && !text.empty()) {
    converted = wxString::From8BitData(text.data(), text.size());
  }
  return converted;
}

}  // namespace

WxConsoleView::WxConsoleView(const wxString& title, int columns, int rows,
                             std::function<void()> onClosed)
    : onClosed_(std::move(onClosed)) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, title);
  frame_ = frame;
  text_ = new wxTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition,
                         wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  text_->SetFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE));
  const int width = text_->GetTextExtent(wxString('M', columns)).GetWidth();
  frame->SetClientSize(
      text_->GetSizeFromTextSize(width, text_->GetCharHeight() * rows));
  frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    frame_->Destroy();
    frame_ = nullptr;
    // onClosed may delete this view; run it from a local.
    const std::function<void()> onClosed = std::move(onClosed_);
    if (onClosed) onClosed();
  });
}

WxConsoleView::~WxConsoleView() {
  if (frame_) frame_->Destroy();
}

void WxConsoleView::ShowText(const std::string& text) {
  if (!frame_) return;
  text_->ChangeValue(ToWxString(text));
  text_->ShowPosition(text_->GetLastPosition());
  // Paint now: a conversion runs on this thread and lets no message through
  // until it ends.
  text_->Update();
}

void WxConsoleView::SetTitle(const std::string& title) {
  if (frame_) frame_->SetTitle(ToWxString(title));
}

wxSize WxConsoleView::size() const {
  return frame_ ? frame_->GetSize() : wxSize();
}

void WxConsoleView::MoveTo(const wxPoint& position) {
  if (frame_ && position != wxDefaultPosition) frame_->Move(position);
}

void WxConsoleView::Show() {
  if (frame_) frame_->Show();
}

}  // namespace vortan::framework
