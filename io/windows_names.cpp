/*
 * Converts names with two calls each way: the first only measures, the second fills a string of
 * that size.
 */
#include "io/windows_names.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vortan {

std::wstring WideName(const std::string& name) {
  if (name.empty()) return std::wstring();
  const int size = static_cast<int>(name.size());
  UINT codePage = CP_UTF8;
  int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(),
                                   size, nullptr, 0);
  // MB_ERR_INVALID_CHARS makes the first try return 0 for bytes that are not UTF-8, such as a lone
  // E9. Without it they would be replaced and this fallback never reached.
  if (length == 0) {
    codePage = CP_ACP;
    length = MultiByteToWideChar(codePage, 0, name.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, name.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Name(const wchar_t* name) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  // With -1 the length counts the terminating NUL: 1 is an empty name, 0 a failed conversion.
  if (length <= 1) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8.data(), length, nullptr,
                      nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

}  // namespace vortan
