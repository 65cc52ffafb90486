#pragma once

#include <string>

namespace vortan {

// File names on Windows: UTF-8 in the program, UTF-16 for the system. A
// name that is not valid UTF-8 is taken in the system's ANSI code page, as
// the C run time passes command-line arguments.
std::wstring WideName(const std::string& name);
std::string Utf8Name(const wchar_t* name);

}  // namespace vortan
