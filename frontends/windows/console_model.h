#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace vortan::vortanw {

// What the console window holds: rows of at most kColumns characters, of
// which only the last kRows are kept. Text continues the last row; a line
// end starts a new row, and so does a character past the last column.
class ConsoleModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  void Write(std::string_view text);
  bool AtRowStart() const { return column_ == 0; }

  const std::deque<std::string>& rows() const { return rows_; }
  // The rows joined by line ends, as the window shows them.
  std::string Text() const;

 private:
  void NewRow();

  std::deque<std::string> rows_{std::string()};
  int column_ = 0;  // characters in the last row
};

}  // namespace vortan::vortanw
