#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vortan {

// Two files of one command line whose results would land in one place: the
// second would silently replace the first's. The message names both files
// and the result; nullopt when every file has results of its own.
// outputDirectory is -o's folder ("" beside each capture) and result the
// first result's extension (".MID", ".$LB"). A file's results are named
// after its capture as found on disk.
std::optional<std::string> ResultClash(FileSystem& fs,
                                       const std::vector<std::string>& files,
                                       const std::string& outputDirectory,
                                       const std::string& result);

}  // namespace vortan
