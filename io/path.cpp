#include "io/path.h"

namespace vortan {
namespace {

bool IsSeparator(char c, PathFlavour flavour) {
  return c == '/' || (flavour == PathFlavour::kWindows && c == '\\');
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first separator at or after from; npos when there is none.
size_t SeparatorFrom(std::string_view path, size_t from, PathFlavour flavour) {
  for (size_t i = from; i < path.size(); ++i)
    if (IsSeparator(path[i], flavour)) return i;
  return std::string_view::npos;
}

// The length of the root prefix that a folder split never cuts into: the
// drive "C:", or the share "\\server\share" (up to its own separator).
size_t RootPrefixLength(std::string_view path, PathFlavour flavour) {
  if (flavour != PathFlavour::kWindows || path.size() < 2) return 0;
  if (IsDriveLetter(path[0]) && path[1] == ':') return 2;
  if (!IsSeparator(path[0], flavour) || !IsSeparator(path[1], flavour))
    return 0;
  size_t serverEnd = SeparatorFrom(path, 2, flavour);
  if (serverEnd == std::string_view::npos) return path.size();
  size_t shareEnd = SeparatorFrom(path, serverEnd + 1, flavour);
  return shareEnd == std::string_view::npos ? path.size() : shareEnd;
}

// Where the file name starts: after the last separator, or after the root.
size_t FileNameStart(std::string_view path, PathFlavour flavour) {
  size_t root = RootPrefixLength(path, flavour);
  for (size_t i = path.size(); i > root; --i)
    if (IsSeparator(path[i - 1], flavour)) return i;
  return root;
}

// Where the extension starts; path.size() when there is none.
size_t ExtensionStart(std::string_view path, PathFlavour flavour) {
  size_t nameStart = FileNameStart(path, flavour);
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < nameStart ? path.size() : dot;
}

}  // namespace

std::string FolderOf(std::string_view path, PathFlavour flavour) {
  return std::string(path.substr(0, FileNameStart(path, flavour)));
}

std::string FileNameOf(std::string_view path, PathFlavour flavour) {
  return std::string(path.substr(FileNameStart(path, flavour)));
}

std::string ExtensionOf(std::string_view path, PathFlavour flavour) {
  return std::string(path.substr(ExtensionStart(path, flavour)));
}

std::string StemOf(std::string_view path, PathFlavour flavour) {
  size_t nameStart = FileNameStart(path, flavour);
  return std::string(
      path.substr(nameStart, ExtensionStart(path, flavour) - nameStart));
}

std::string WithoutExtension(std::string_view path, PathFlavour flavour) {
  return std::string(path.substr(0, ExtensionStart(path, flavour)));
}

std::string DirectoryOf(std::string_view path, PathFlavour flavour) {
  std::string folder = FolderOf(path, flavour);
  // One character past the root is the root's own separator.
  if (folder.size() > RootPrefixLength(path, flavour) + 1) folder.pop_back();
  return folder;
}

bool IsAbsolutePath(std::string_view path, PathFlavour flavour) {
  if (flavour == PathFlavour::kPosix) return path.starts_with('/');
  size_t root = RootPrefixLength(path, flavour);
  // A drive is absolute with its own separator ("C:\"); a share always is.
  if (root == 2 && path[1] == ':')
    return path.size() > 2 && IsSeparator(path[2], flavour);
  return root > 0;
}

std::string WithFinalSeparator(std::string_view folder, PathFlavour flavour) {
  std::string result(folder);
  bool isDrive = folder.size() == 2 && RootPrefixLength(folder, flavour) == 2;
  if (folder.empty() || IsSeparator(folder.back(), flavour) || isDrive)
    return result;
  // The separator the folder is written with: a folder that has a "\" is
  // continued with one ("\\?\" names take no "/"), any other with "/",
  // which every system reads.
  bool backslashes = flavour == PathFlavour::kWindows &&
                     folder.find('\\') != std::string_view::npos;
  result += backslashes ? '\\' : '/';
  return result;
}

std::string JoinPath(std::string_view folder, std::string_view name,
                     PathFlavour flavour) {
  return WithFinalSeparator(folder, flavour).append(name);
}

}  // namespace vortan
