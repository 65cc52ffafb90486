#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "console_model.h"
#include "framework/desktop.h"
#include "io/progress_console.h"

namespace vortan::vortanw {

// The console window that shows the program's output: progress pieces as
// they come, warnings as lines of their own. The window is created on
// demand, kept for all later conversions, and closing it ends the program.
class Console : public ProgressConsole {
 public:
  // mirror, when given, receives everything the console shows, flushed at
  // once (tests read it, since the window's text cannot be read from
  // outside).
  Console(framework::Desktop& desktop, std::ostream* mirror = nullptr);

  // Creates and shows the window when it does not exist yet.
  void Show();
  bool HasWindow() const { return view_ != nullptr; }
  // Retitles the window "(Inactive %s)" once the main window has gone; the
  // window stays until the user closes it.
  void Deactivate();

  void Write(std::string_view text) override;
  void Warn(std::string_view line) override;

  const ConsoleModel& model() const { return model_; }
  const std::string& title() const { return title_; }

 private:
  void Append(std::string_view text);
  void Closed();

  framework::Desktop& desktop_;
  std::ostream* mirror_;
  ConsoleModel model_;
  std::string title_;
  std::unique_ptr<framework::ConsoleView> view_;
};

}  // namespace vortan::vortanw
