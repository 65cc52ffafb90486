#include "frontends/cli/output_folder.h"

#include <filesystem>
#include <system_error>

#include "io/vortan_error.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8, which a path takes as such only from a u8string.
fs::path PathOf(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string NameOf(const fs::path& path) {
  std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// The folder as it will be reached: the part that exists as given (where
// ".." follows the system's own rules, links included), the missing rest
// lexically shortened, since none of it can be a link yet. The root ("/",
// a drive) is taken as given: on Windows a bare drive name is no file.
std::string Reachable(const std::string& folder) {
  if (folder.empty()) return "";
  const fs::path given = PathOf(folder);
  fs::path existing = given.root_path(), missing;
  std::error_code ignored;
  for (const fs::path& part : given.relative_path()) {
    if (part.empty()) continue;
    if (missing.empty() && fs::exists(existing / part, ignored)) {
      existing /= part;
    } else {
      missing /= part;
    }
  }
  fs::path shortened = missing.lexically_normal();
  if (shortened == ".") shortened.clear();
  fs::path whole = existing / shortened;
  return whole.empty() ? "." : NameOf(whole);
}

}  // namespace

OutputFolder::OutputFolder(const std::string& folder)
    : named_(folder), path_(Reachable(folder)) {}

OutputFolder::~OutputFolder() { RemoveUnused(); }

void OutputFolder::Make() {
  std::lock_guard<std::mutex> lock(making_);
  if (ready_ || path_.empty()) return;
  const fs::path whole = PathOf(path_);
  fs::path step = whole.root_path();
  std::error_code failure, ignored;
  for (const fs::path& part : whole.relative_path()) {
    step /= part;
    if (part.empty() || fs::exists(step, ignored)) continue;
    if (!fs::create_directory(step, failure)) break;
    made_.push_back(NameOf(step));
  }
  if (!fs::is_directory(PathOf(path_), ignored)) {
    RemoveUnused();
    throw IoError(
        failure == std::errc::permission_denied ? kAccessDenied : kPathNotFound,
        "cannot create the folder", named_);
  }
  ready_ = true;
}

void OutputFolder::RemoveUnused() noexcept {
  std::error_code error;
  // Innermost first; remove() takes only an empty folder.
  while (!made_.empty()) {
    const fs::path made = PathOf(made_.back());
    if (!fs::is_empty(made, error) || !fs::remove(made, error)) break;
    made_.pop_back();
  }
  made_.clear();
}

void MakeFolder(const std::string& folder) {
  const fs::path path = PathOf(folder);
  std::error_code error;
  fs::create_directories(path, error);
  if (error || !fs::is_directory(path, error))
    throw IoError(
        error == std::errc::permission_denied ? kAccessDenied : kPathNotFound,
        "cannot create the folder", folder);
}

}  // namespace vortan
