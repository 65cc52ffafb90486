#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace vortan::framework {

// A main window with a title, a menu bar loaded from the menu resource of
// that name (with the accelerator keys of the same name) and a message shown
// in its client area. The framework hands every menu command to the window
// by its identifier.
class FrameWindow {
 public:
  FrameWindow(std::string title, std::string menuResource)
      : title_(std::move(title)), menuResource_(std::move(menuResource)) {}
  virtual ~FrameWindow() = default;

  const std::string& title() const { return title_; }
  const std::string& menuResource() const { return menuResource_; }

  // Makes handler the response to the command with identifier id.
  void RouteCommand(int id, std::function<void()> handler) {
    commands_[id] = std::move(handler);
  }

  // Runs the response to command id; false when the window has none.
  bool Command(int id) {
    auto found = commands_.find(id);
    if (found == commands_.end()) return false;
    found->second();
    return true;
  }

  // Called after the user has closed the window.
  virtual void Closed() {}

  // The text the window shows: lines separated by "\n".
  const std::string& message() const { return message_; }
  void SetMessage(std::string message) {
    message_ = std::move(message);
    if (showMessage_) showMessage_(message_);
  }
  // How the framework shows the message from now on, whenever it changes.
  void OnMessageChanged(std::function<void(const std::string&)> show) {
    showMessage_ = std::move(show);
  }

 private:
  std::string title_;
  std::string menuResource_;
  std::map<int, std::function<void()>> commands_;
  std::string message_;
  std::function<void(const std::string&)> showMessage_;
};

}  // namespace vortan::framework
