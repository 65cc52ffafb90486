/*
 * Keeps the output in a text model and, while a window exists, redraws it from the whole model
 * after each piece. Text written before Show therefore appears once the window is created.
 */
#include "console.h"

namespace vortan::vortanw {

Console::Console(framework::Desktop& desktop, std::ostream* mirror)
    : desktop_(desktop), mirror_(mirror) {}

void Console::Show() {
  if (view_) return;
  title_ = desktop_.ProgramFileName();
  view_ = desktop_.CreateConsoleView(title_, ConsoleModel::kColumns,
                                     ConsoleModel::kRows, [this] { Closed(); });
  view_->ShowText(model_.Text());
}

void Console::Deactivate() {
  if (!view_) return;
  title_ = "(Inactive " + title_ + ")";
  view_->SetTitle(title_);
}

void Console::Write(std::string_view text) { Append(text); }

void Console::Warn(std::string_view line) {
  // A warning that comes while a progress row is unfinished ends that row first; at column 0 no
  // extra line end is added.
  std::string text = model_.AtRowStart() ? "" : "\n";
  text += line;
  text += '\n';
  Append(text);
}

void Console::Append(std::string_view text) {
  model_.Write(text);
  if (mirror_) {
    mirror_->write(text.data(), static_cast<std::streamsize>(text.size()));
    mirror_->flush();
  }
  if (view_) view_->ShowText(model_.Text());
}

void Console::Closed() {
  view_.reset();
  desktop_.Quit(0);
}

}  // namespace vortan::vortanw
