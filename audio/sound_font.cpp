#include "audio/sound_font.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// A RIFF chunk's head: four letters and the size of what follows.
struct ChunkHead {
  std::array<char, 4> id{};
  uint32_t size = 0;
};

bool ReadHead(std::istream& in, ChunkHead& head) {
  std::array<unsigned char, 8> bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
    return false;
  std::memcpy(head.id.data(), bytes.data(), 4);
  head.size = static_cast<uint32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 |
                                    bytes[7] << 24);
  return true;
}

bool Is(const std::array<char, 4>& id, const char* name) {
  return std::memcmp(id.data(), name, 4) == 0;
}

bool ReadId(std::istream& in, const char* expected) {
  std::array<char, 4> id{};
  return in.read(id.data(), id.size()) && Is(id, expected);
}

}  // namespace

bool HasCompressedSamples(const std::string& path) {
  // RIFF sfbk, then the INFO list, whose ifil gives the version: a major
  // version of 3 and above stores compressed samples.
  std::ifstream in(path, std::ios::binary);
  ChunkHead head;
  if (!ReadHead(in, head) || !Is(head.id, "RIFF") || !ReadId(in, "sfbk") ||
      !ReadHead(in, head) || !Is(head.id, "LIST") || !ReadId(in, "INFO"))
    return false;
  uint32_t left = head.size >= 4 ? head.size - 4 : 0;
  while (left >= 8 && ReadHead(in, head)) {
    left -= 8;
    if (Is(head.id, "ifil")) {
      std::array<unsigned char, 2> major{};
      return head.size >= 4 &&
             in.read(reinterpret_cast<char*>(major.data()), major.size()) &&
             (major[0] | major[1] << 8) >= 3;
    }
    // Sub-chunks are padded to an even size.
    uint32_t skip = head.size + (head.size & 1);
    if (skip > left) return false;
    in.seekg(skip, std::ios::cur);
    left -= skip;
  }
  return false;
}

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
