#pragma once

#include <memory>
#include <string>

#include "framework/desktop.h"
#include "framework/frame_window.h"

namespace vortan::framework {

// The application object: a name, and the creation of the main window,
// which the framework then shows and runs until the program is told to quit.
class Application {
 public:
  explicit Application(std::string name) : name_(std::move(name)) {}
  virtual ~Application() = default;

  const std::string& name() const { return name_; }

  virtual std::unique_ptr<FrameWindow> InitMainWindow(Desktop& desktop) = 0;

 private:
  std::string name_;
};

}  // namespace vortan::framework
