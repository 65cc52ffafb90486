#pragma once

#include <string>

namespace vortan {

// Creates the folder (and the folders above it) when it is not there yet.
// Throws IoError (3 path not found, 5 access denied) when it cannot.
void MakeFolder(const std::string& folder);

}  // namespace vortan
