#pragma once

#include <string>

namespace vortan::web {

// The look inside a song capture or an all-pattern capture, as vort's JSON
// document; "" when the file cannot be read (its conversion or library
// build tells why). Pattern libraries are looked for in libraryDirectory.
std::string CaptureInfo(const std::string& captureFile,
                        const std::string& libraryDirectory);

// The patterns of a pattern library file, as vort's JSON document; "" when
// it cannot be read.
std::string LibraryInfo(const std::string& libraryFile);

}  // namespace vortan::web
