/*
 * Finds the first file of a command line whose results would land where an earlier file's already
 * do. Each file gives a result base, the base a normalised key, and the key goes into a map of the
 * files met so far. The first repeated key ends the walk with the message.
 */
#include "frontends/cli/result_clashes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "frontends/cli/capture_paths.h"

namespace vortan {
namespace {

// One key for every spelling of a result's path: "out/./SONG" and
// "out/SONG" are one file, and on Windows "SONG" and "song" too.
std::string PlaceOf(const std::string& resultBase) {
  std::string place =
      std::filesystem::path(resultBase).lexically_normal().generic_string();
#ifdef _WIN32
  std::transform(place.begin(), place.end(), place.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
#endif
  return place;
}

}  // namespace

std::optional<std::string> ResultClash(FileSystem& fs,
                                       const std::vector<std::string>& files,
                                       const std::string& outputDirectory,
                                       const std::string& result) {
  std::map<std::string, const std::string*> firstFileOf;
  for (const std::string& file : files) {
    std::optional<FoundCapture> capture = FindCapture(fs, file);
    // A file without a capture on disk gets its base from the name as typed, so it still takes
    // part in the check.
    const std::string base = ResultBase(
        capture ? capture->base : CaptureBaseName(file), outputDirectory);
    // emplace leaves an existing entry as it is, so on a clash earlier points at the first file
    // with this key. The stored pointers stay valid because files does not change during the loop.
    auto [earlier, fresh] = firstFileOf.emplace(PlaceOf(base), &file);
    if (fresh) continue;
    std::string message = *earlier->second;
    message += " and ";
    message += file;
    message += " would both write ";
    message += base;
    message += result;
    message +=
        ": give them different -o folders, or convert them in separate runs";
    return message;
  }
  return std::nullopt;
}

}  // namespace vortan
