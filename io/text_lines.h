#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vortan {

// Appends text to out line by line: every line, ended by CR, LF or CR LF,
// cut to its first maxLength characters and ended by CR LF.
void AppendLinesCut(std::string_view text, size_t maxLength, std::string& out);

}  // namespace vortan
