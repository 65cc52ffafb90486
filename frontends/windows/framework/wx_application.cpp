/*
 * Runs an Application over wxWidgets, with wxEntry calling OnInit, OnRun and OnExit in that order.
 * OnInit loads the resources, has the application make its FrameWindow and builds a wxFrame around
 * it. Menu events then go to the FrameWindow's commands, and its message changes come back to a
 * label in the frame.
 */
#include <wx/mstream.h>
#include <wx/wx.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "framework/run_application.h"
#include "framework/wx_desktop.h"
#include "resources.h"

namespace vortan::framework {
namespace {

class WxApplication : public wxApp {
 public:
  WxApplication(Application& app, std::string_view resources)
      : app_(app), resources_(resources) {}

  bool OnInit() override {
    SetAppName(wxString::FromUTF8(app_.name()));
    // The program ends when it says so (Desktop::Quit), not when the main
    // window goes: a console window may outlive it.
    SetExitOnFrameDelete(false);
    if (!LoadResources()) return false;

    desktop_ = std::make_unique<WxDesktop>();
    window_ = app_.InitMainWindow(*desktop_);
    return CreateMainFrame();
  }

  int OnRun() override {
    // The loop's own result is dropped; the exit status is the one the desktop holds.
    wxApp::OnRun();
    return desktop_->exitStatus();
  }

  int OnExit() override {
    // The window was created with a reference to the desktop, so it goes first.
    window_.reset();
    desktop_.reset();
    return wxApp::OnExit();
  }

 private:
  bool LoadResources() {
    wxXmlResource::Get()->InitAllHandlers();
    // The stream reads the resource text in place, without a copy.
    wxMemoryInputStream stream(resources_.data(), resources_.size());
    auto document = std::make_unique<wxXmlDocument>(stream);
    // LoadDocument takes ownership of the document; one that failed to parse stays with the
    // unique_ptr and is freed here.
    if (!document->IsOk() ||
        !wxXmlResource::Get()->LoadDocument(document.release())) {
      wxLogError("The program's resources cannot be loaded.");
      return false;
    }
    return true;
  }

  bool CreateMainFrame() {
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(window_->title()));
    wxMenuBar* menuBar = wxXmlResource::Get()->LoadMenuBar(
        frame, wxString::FromUTF8(window_->menuResource()));
    if (menuBar == nullptr) {
      frame->Destroy();
      wxLogError("The menu resource \"%s\" is missing.",
                 window_->menuResource());
      return false;
    }
    frame->SetMenuBar(menuBar);
    ShowMessage(frame);
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
      // Skip lets wxWidgets go on looking for a handler when the window has no response to the
      // identifier.
      if (!window_->Command(event.GetId())) event.Skip();
    });
    frame->Bind(wxEVT_CLOSE_WINDOW, [this, frame](wxCloseEvent&) {
      // The callback holds pointers to the frame and its label, so it is dropped before they go.
      // The desktop forgets the frame before Closed runs, so a dialog opened from there gets no
      // dying parent.
      window_->OnMessageChanged(nullptr);
      frame->Destroy();
      desktop_->SetMainFrame(nullptr);
      window_->Closed();
    });
    desktop_->SetMainFrame(frame);
    SetTopWindow(frame);
    frame->Show();
    return true;
  }

  // The window's message, in the frame's client area, resized to fit it.
  void ShowMessage(wxFrame* frame) {
    auto* panel = new wxPanel(frame);
    auto* text = new wxStaticText(panel, wxID_ANY,
                                  wxString::FromUTF8(window_->message()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxALL | wxEXPAND, kMessageMargin);
    panel->SetSizer(sizer);
    // The best size includes the sizer's border: a text of 200 x 40 gives a client area of 232 x
    // 72.
    auto fit = [frame, panel] {
      panel->Layout();
      frame->SetClientSize(panel->GetBestSize());
    };
    fit();
    window_->OnMessageChanged([text, fit](const std::string& message) {
      text->SetLabel(wxString::FromUTF8(message));
      fit();
    });
  }

  static constexpr int kMessageMargin = 16;  // pixels

  Application& app_;
  std::string_view resources_;
  // Declared before window_ so that it is destroyed after it, also when OnInit fails and OnExit is
  // not called.
  std::unique_ptr<WxDesktop> desktop_;
  std::unique_ptr<FrameWindow> window_;
};

}  // namespace

int RunApplication(Application& app, int argc, char** argv) {
  // wxEntry owns and deletes the application object.
  wxApp::SetInstance(new WxApplication(app, vortanw::ResourceText()));
  return wxEntry(argc, argv);
}

}  // namespace vortan::framework
