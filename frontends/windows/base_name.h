#pragma once

#include <string>

namespace vortan::vortanw {

// The capture's base name: path without the extension of its file name,
// that is without everything from the last "." of the last component.
// Dots in directory names stay; case is kept; there is no length limit.
std::string BaseNameOf(const std::string& path);

// The file name of path: its last component.
std::string FileNameOf(const std::string& path);

// The directory part of path: everything before its file name, without the
// separator ("/" itself for a file in the root); "" when path has none.
std::string DirectoryOf(const std::string& path);

}  // namespace vortan::vortanw
