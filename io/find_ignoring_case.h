#pragma once

#include <cstddef>
#include <string>

#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// Opens for reading the file that FindIgnoringCase finds for path, with a
// single open where the name as given can be opened; the file's name() is
// the name opened. Throws the IoError of opening the name found (of path,
// when the directory holds no other match).
BinaryFile OpenIgnoringCase(FileSystem& fs, const std::string& path,
                            size_t caseFreeLength);

}  // namespace vortan
