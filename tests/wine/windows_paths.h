#pragma once

#include <string>

namespace vortan::test {

// The Windows build of a program of the Linux build (WINDOWS_PROGRAMS is
// the folder of the Windows programs).
inline std::string WindowsProgram(const std::string& linuxProgram) {
  return std::string(WINDOWS_PROGRAMS) + "/" +
         linuxProgram.substr(linuxProgram.rfind('/') + 1) + ".exe";
}

// A path as the Windows programs see it under Wine, whose drive Z: is the
// Unix root.
inline std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace vortan::test
