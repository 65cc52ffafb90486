#include "frontends/cli/make_folder.h"

#include <filesystem>
#include <system_error>

#include "io/vortan_error.h"

namespace vortan {

void MakeFolder(const std::string& folder) {
  // The name is UTF-8, which a path takes as such only from a u8string.
  const std::filesystem::path path(std::u8string(folder.begin(), folder.end()));
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error))
    throw IoError(
        error == std::errc::permission_denied ? kAccessDenied : kPathNotFound,
        "cannot create the folder", folder);
}

}  // namespace vortan
