#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// Whether name a sorts before name b with ASCII letters compared in one
// case, as the case-free lookups compare names: names that differ only in
// case are equivalent.
bool LessIgnoringCase(std::string_view a, std::string_view b);

// On a case-sensitive file system, finds the existing file that differs from
// path only in the case of its last caseFreeLength characters (all of the
// file name when caseFreeLength is npos). Returns path itself when it exists
// or when nothing matches, so that opening it reports the usual error.
std::string FindIgnoringCase(FileSystem& fs, const std::string& path,
                             size_t caseFreeLength);

// Opens for reading the file that FindIgnoringCase finds for path, with a
// single open where the name as given can be opened; the file's name() is
// the name opened. Throws the IoError of opening the name found (of path,
// when the directory holds no other match).
BinaryFile OpenIgnoringCase(FileSystem& fs, const std::string& path,
                            size_t caseFreeLength);

// The same for a file whose absence is an expected outcome: nullopt, and no
// exception, when neither path nor a name found for it can be opened.
std::optional<BinaryFile> OpenIgnoringCaseIfPresent(FileSystem& fs,
                                                    const std::string& path,
                                                    size_t caseFreeLength);

}  // namespace vortan
