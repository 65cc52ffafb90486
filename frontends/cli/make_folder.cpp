#include "frontends/cli/make_folder.h"

#include <filesystem>
#include <system_error>

#include "io/vortan_error.h"

namespace vortan {

void MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error))
    throw IoError(
        error == std::errc::permission_denied ? kAccessDenied : kPathNotFound,
        "cannot create the folder", folder);
}

}  // namespace vortan
