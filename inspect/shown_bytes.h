#pragma once

#include <string>
#include <string_view>

namespace vortan {

// Names from the dump are raw bytes of any value. Two lossless ways to show
// them:

// For text: bytes 0x20-0x7E as they are, except the backslash, which is
// doubled; every other byte as \xHH (two upper-case hexadecimal digits).
// The result is plain ASCII.
std::string EscapedBytes(std::string_view bytes);

// For a file name, which the system gives as text (UTF-8): control bytes
// (below 0x20, and 0x7F) as \xHH, every other byte as it is, so that
// "C:\songs\DEMO.EX" and "Café.EX" read as they are spelled.
std::string ShownFileName(std::string_view name);

// For JSON: every byte b as the code point U+00bb (the byte read as
// Latin-1), in UTF-8. Bytes 0x20-0x7E therefore stay as they are; the
// original bytes are the code points of the string.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace vortan
