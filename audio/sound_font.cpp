#include "audio/sound_font.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vortan::audio {
namespace {

// The system's data folders: XDG_DATA_DIRS, or where it is unset or empty
// the folders it stands for then.
std::vector<std::string> DataFolders() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::optional<std::string> DefaultSoundFont() {
  for (const std::string& folder : DataFolders())
    for (const char* name :
         {"sounds/sf2/default-GM.sf2", "sounds/sf3/default-GM.sf3"}) {
      std::filesystem::path path = std::filesystem::path(folder) / name;
      std::error_code error;
      if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
  return std::nullopt;
}

}  // namespace vortan::audio
