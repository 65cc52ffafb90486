/*
 * Lets tests drive the window code and then read back what it did. A test sets choice and
 * directoryExists before a call, and looks at events, view and currentDirectory after it.
 * CreateConsoleView gives the View to its caller and keeps only a raw pointer, which the View's
 * destructor clears, so the FakeDesktop must outlive the view it created.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/desktop.h"

namespace vortan::vortanw {

// A desktop without a display: the file-open dialog answers with a preset
// choice, and every call is noted in order as one line of events.
class FakeDesktop : public framework::Desktop {
 public:
  struct View : framework::ConsoleView {
    explicit View(FakeDesktop& desktop) : desktop(desktop) {}
    ~View() override { desktop.view = nullptr; }
    void ShowText(const std::string& shown) override { text = shown; }
    void SetTitle(const std::string& newTitle) override { title = newTitle; }

    FakeDesktop& desktop;
    std::string text;
    std::string title;
    std::function<void()> onClosed;
  };

  static constexpr const char* kProgram = "/opt/vortan/VORTANW";

  int RunFileOpenDialog(std::string& buffer) override {
    // Noted before the choice overwrites buffer, so the event shows what the caller passed in,
    // such as *.EX.
    events.push_back("dialog " + buffer);
    if (!choice) return 2;
    buffer = *choice;
    return framework::kIdOk;
  }

  std::unique_ptr<framework::ConsoleView> CreateConsoleView(
      const std::string& title, int columns, int rows,
      std::function<void()> onClosed) override {
    events.push_back("console " + title + " " + std::to_string(columns) + "x" +
                     std::to_string(rows));
    auto created = std::make_unique<View>(*this);
    created->title = title;
    created->onClosed = std::move(onClosed);
    view = created.get();
    return created;
  }

  void SetBusyCursor(bool on) override {
    busy = on;
    events.push_back(on ? "busy" : "normal cursor");
  }

  void ShowStopMessage(const std::string& caption,
                       const std::string& text) override {
    events.push_back("stop message " + caption + ": " + text);
  }

  bool SetCurrentDirectory(const std::string& dir) override {
    events.push_back("cd " + dir);
    // A failed change has already been noted, and currentDirectory keeps its old value.
    if (!directoryExists) return false;
    currentDirectory = dir;
    return true;
  }

  std::string ProgramFileName() override { return kProgram; }

  void Quit(int status) override {
    // Unlike a real quit this returns, so the code after it goes on running in the test.
    events.push_back("quit " + std::to_string(status));
  }

  // The user closes the console window.
  void CloseConsole() {
    // Copied first because the callback may destroy the View that holds it. view must not be null
    // here.
    std::function<void()> onClosed = view->onClosed;
    onClosed();
  }

  std::optional<std::string> choice;  // nullopt: the user cancels
  bool directoryExists = true;
  std::vector<std::string> events;
  View* view = nullptr;  // the console window, while it exists
  bool busy = false;
  std::string currentDirectory;
};

}  // namespace vortan::vortanw
