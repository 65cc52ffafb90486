#include "frontends/cli/capture_paths.h"

#include <algorithm>
#include <cctype>

#include "accomp/pattern_library.h"
#include "io/binary_file.h"
#include "io/find_ignoring_case.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr size_t kExtensionLength = 3;  // ".EX"

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(),
                    text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      return std::toupper(static_cast<unsigned char>(a)) ==
                             std::toupper(static_cast<unsigned char>(b));
                    });
}

}  // namespace

bool IsReadable(FileSystem& fs, const std::string& path) {
  try {
    BinaryFile::OpenForReading(fs, path).Close();
    return true;
  } catch (const VortanError&) {
    return false;
  }
}

std::string CaptureBaseName(const std::string& file) {
  if (EndsWithIgnoringCase(file, ".EX") && FileNameOf(file).size() > 3)
    return file.substr(0, file.size() - kExtensionLength);
  return file;
}

std::optional<std::string> FindCapture(FileSystem& fs,
                                       const std::string& base) {
  std::string name = FindIgnoringCase(fs, base + ".EX", kExtensionLength);
  if (IsReadable(fs, name)) return name;
  return std::nullopt;
}

std::string LibraryDirectory(FileSystem& fs, const std::string& captureBase,
                             const std::string& explicitDirectory) {
  if (!explicitDirectory.empty()) return WithFinalSeparator(explicitDirectory);
  std::string folder = FolderOf(captureBase);
  if (folder.empty()) return "";
  for (std::string_view section : kSectionNames) {
    std::string library = JoinPath(folder, std::string(section) + ".$LB");
    if (IsReadable(fs, FindIgnoringCase(fs, library, std::string::npos)))
      return folder;
  }
  return "";
}

std::string ResultBase(const std::string& captureBase,
                       const std::string& outputDirectory) {
  if (outputDirectory.empty()) return captureBase;
  return JoinPath(outputDirectory, FileNameOf(captureBase));
}

}  // namespace vortan
