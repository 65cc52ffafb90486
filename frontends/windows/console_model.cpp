#include "console_model.h"

namespace vortan::vortanw {
namespace {

// The second and later bytes of a UTF-8 character take no column of their
// own and never start a row.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void ConsoleModel::Write(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      NewRow();
    } else if (c == '\r') {
      // Line ends may come as CR LF; the LF alone ends the row.
    } else if (IsContinuationByte(c)) {
      rows_.back() += c;
    } else {
      if (column_ == kColumns) NewRow();
      rows_.back() += c;
      ++column_;
    }
  }
}

std::string ConsoleModel::Text() const {
  std::string text;
  for (const std::string& row : rows_) {
    if (&row != &rows_.front()) text += '\n';
    text += row;
  }
  return text;
}

void ConsoleModel::NewRow() {
  rows_.emplace_back();
  column_ = 0;
  if (rows_.size() > kRows) rows_.pop_front();
}

}  // namespace vortan::vortanw
