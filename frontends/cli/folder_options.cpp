/*
 * Turns command-line names into file system paths and checks what stands there, giving CLI11 an
 * empty string for a name that passes and the error text for one that fails.
 */
#include "frontends/cli/folder_options.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace vortan {
namespace {

// The path of a command-line name, which vort reads as UTF-8.
std::filesystem::path PathOf(const std::string& name) {
  // The char8_t string makes the path read the bytes as UTF-8; a plain std::string would be taken
  // in the platform's narrow encoding, which on Windows can be a code page.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

bool IsFolder(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_directory(PathOf(name), error);
}

CLI::Validator ExistingFolder() {
  return CLI::Validator(
      [](std::string& name) -> std::string {
        std::error_code error;
        const auto status = std::filesystem::status(PathOf(name), error);
        if (std::filesystem::is_directory(status)) return "";
        if (std::filesystem::exists(status))
          return name + " is a file, not a folder";
        return "no folder " + name;
      },
      "");
}

CLI::Validator FolderOrNewPath() {
  return CLI::Validator(
      [](std::string& name) -> std::string {
        std::error_code error;
        const auto status = std::filesystem::status(PathOf(name), error);
        // A path where nothing exists passes.
        if (std::filesystem::exists(status) &&
            !std::filesystem::is_directory(status))
          return name + " is a file, not a folder";
        return "";
      },
      "");
}

}  // namespace vortan
