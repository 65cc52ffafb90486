#pragma once

#include <string>
#include <string_view>

namespace vortan {

// How paths are written: POSIX paths have "/" only; Windows paths have "\"
// and "/" both, and a root prefix that is no folder: a drive letter ("C:",
// "C:\") or a UNC share ("\\server\share\"). Every function takes the
// flavour so that both can be tested on any machine; programs use the
// flavour of the system they run on.
enum class PathFlavour { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathFlavour kNativePaths = PathFlavour::kWindows;
#else
inline constexpr PathFlavour kNativePaths = PathFlavour::kPosix;
#endif

// The folder part of path with its final separator, the root prefix kept
// whole: "songs/" of "songs/A.EX", "C:" of "C:A.EX", "\\srv\share\" of
// "\\srv\share\A.EX"; "" for a bare file name. FolderOf(p) + FileNameOf(p)
// is p.
std::string FolderOf(std::string_view path, PathFlavour flavour = kNativePaths);

// The name after the folder: "A.EX" of "songs/A.EX".
std::string FileNameOf(std::string_view path,
                       PathFlavour flavour = kNativePaths);

// The extension of the file name, from its last ".": ".EX" of
// "songs/A.EX", ".EX" of ".EX"; "" when the file name has no ".". Dots in
// folder names are not extensions.
std::string ExtensionOf(std::string_view path,
                        PathFlavour flavour = kNativePaths);

// The file name without its extension: "A" of "songs/A.EX".
std::string StemOf(std::string_view path, PathFlavour flavour = kNativePaths);

// The path without the extension of its file name: "songs/A" of
// "songs/A.EX".
std::string WithoutExtension(std::string_view path,
                             PathFlavour flavour = kNativePaths);

// The folder as a directory to open or to change to: FolderOf without its
// final separator unless that separator belongs to a root ("/", "C:\",
// "\\srv\share\"): "songs" of "songs/A.EX", "/" of "/A.EX", "" for a bare
// file name.
std::string DirectoryOf(std::string_view path,
                        PathFlavour flavour = kNativePaths);

// Whether path names the same file from any current folder: one that starts
// at the root ("/songs", and on Windows "C:\songs", "C:/songs" or
// "\\srv\share\songs"). "C:songs" and "\songs" depend on the current
// folder of the drive or on the current drive, and are not.
bool IsAbsolutePath(std::string_view path, PathFlavour flavour = kNativePaths);

// The folder with a final separator ("songs" and "songs/" give "songs/",
// "C:" stays "C:"); "" stays "", the current folder. The separator added is
// "/", or "\" for a Windows folder that is written with "\".
std::string WithFinalSeparator(std::string_view folder,
                               PathFlavour flavour = kNativePaths);

// The relative name in folder: WithFinalSeparator(folder) + name, so
// "songs" and "Normal.$LB" give "songs/Normal.$LB", "C:\songs" gives
// "C:\songs\Normal.$LB" and "" gives "Normal.$LB".
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathFlavour flavour = kNativePaths);

}  // namespace vortan
