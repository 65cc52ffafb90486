/*
 * Turns names typed on a command line into paths that open, and words the messages for names that
 * don't fit. No state is kept: each function asks the FileSystem it is given, and a file counts as
 * present when IsReadable can open it. FindCapture is the usual start; the base it returns feeds
 * LibraryDirectory and ResultBase. NoCaptureMessage explains a name for which FindCapture had no
 * answer, and CaptureGivenForLibrary catches the opposite mix-up, a capture given where a library
 * is wanted.
 */
#include "frontends/cli/capture_paths.h"

#include <algorithm>
#include <cctype>

#include "accomp/pattern_library.h"
#include "capture/capture_header.h"
#include "frontends/cli/folder_options.h"
#include "io/binary_file.h"
#include "io/find_ignoring_case.h"
#include "io/path.h"
#include "io/vortan_error.h"

namespace vortan {
namespace {

constexpr size_t kExtensionLength = 3;  // ".EX"

// The size test must come first: for a text shorter than end, the start position computed below
// would lie before the text.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(),
                    text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      // The casts keep bytes above 127, as in accented names, from reaching
                      // toupper as negative values, which is undefined.
                      return std::toupper(static_cast<unsigned char>(a)) ==
                             std::toupper(static_cast<unsigned char>(b));
                    });
}

}  // namespace

// Tests by opening and closing the file, so a file that exists but may not be read counts as
// absent too.
bool IsReadable(FileSystem& fs, const std::string& path) {
  try {
    BinaryFile::OpenForReading(fs, path).Close();
    return true;
  } catch (const VortanError&) {
    return false;
  }
}

std::string CaptureBaseName(const std::string& file) {
  // A name that is nothing but ".EX" keeps it, since cutting would leave no name: "a.EX" gives
  // "a", while "dir/.EX" stays whole.
  if (EndsWithIgnoringCase(file, ".EX") && FileNameOf(file).size() > 3)
    return file.substr(0, file.size() - kExtensionLength);
  return file;
}

std::optional<FoundCapture> FindCapture(FileSystem& fs,
                                        const std::string& file) {
  std::string base = CaptureBaseName(file);
  // The name as typed first: a batch looks up every song before it starts
  // and again in its job, so a file found at once is opened once.
  std::string name = base + ".EX";
  if (!IsReadable(fs, name)) {
    // Only the extension may differ in case at first, so that the exact stem wins: with "song.ex"
    // and "SONG.EX" both on disk, "song" finds "song.ex".
    name = FindIgnoringCase(fs, name, kExtensionLength);
    if (!IsReadable(fs, name))
      name = FindIgnoringCase(fs, base + ".EX", std::string::npos);
    if (!IsReadable(fs, name)) return std::nullopt;
  }
  // Where the system opened it in another case, the name as listed.
  name = fs.SpelledOnDisk(name);
  // The base is cut from the spelling on disk, not the typed one, so results are named after the
  // file itself.
  return FoundCapture{name, CaptureBaseName(name)};
}

std::string NoCaptureMessage(FileSystem& fs, const std::string& file,
                             const std::string& kind) {
  // Gives "a song capture" but "an all-pattern capture".
  const std::string aKind = (kind.starts_with('a') ? "an " : "a ") + kind;
  if (IsFolder(file))
    return "a folder, not " + aKind +
           " (name the captures in it: " + JoinPath(file, "*.EX") + ")";
  // The extension alone is not enough: a library that cannot be opened falls through to the "no
  // ..." message below.
  if (EndsWithIgnoringCase(file, ".$LB") && IsReadable(fs, file))
    return "a pattern library, not " + aKind + " (vort patterns " + file +
           " lists its patterns)";
  if ((EndsWithIgnoringCase(file, ".MID") ||
       EndsWithIgnoringCase(file, ".MIDI")) &&
      IsReadable(fs, file))
    return "a MIDI file, not " + aKind + " (vort play " + file + " plays it)";
  // The name looked for: as typed when it has the extension.
  std::string base = CaptureBaseName(file);
  if (base != file) return "no " + kind + " " + file;
  std::string message = "no " + kind + " " + base + ".EX";
  // "Normal" where Normal.$LB is all there is.
  std::string library = FindLibrary(fs, file);
  if (library != file) library = fs.SpelledOnDisk(library);
  // FindLibrary hands back file itself when it finds nothing, so a different name means a library
  // was found by adding the extension.
  if (library != file)
    message += "; " + library + " is a pattern library (vort patterns " +
               library + " lists its patterns)";
  return message;
}

std::string FindLibrary(FileSystem& fs, const std::string& file) {
  // A file of the exact name wins; only then is ".$LB" added, its 4 characters matched in any
  // case.
  if (IsReadable(fs, file)) return file;
  std::string withExtension = FindIgnoringCase(fs, file + ".$LB", 4);
  return IsReadable(fs, withExtension) ? withExtension : file;
}

std::optional<std::string> CaptureGivenForLibrary(FileSystem& fs,
                                                  const std::string& file) {
  if (EndsWithIgnoringCase(file, ".$LB")) return std::nullopt;
  std::string capture = file;
  // A name that opens as typed is judged by its content whatever its extension; otherwise it is
  // looked up as a capture.
  if (!IsReadable(fs, file)) {
    std::optional<FoundCapture> found = FindCapture(fs, file);
    if (!found) return std::nullopt;
    capture = found->path;
  }
  std::optional<CaptureKind> kind = KindOfCapture(fs, capture);
  if (kind == CaptureKind::kSong)
    return capture + ": a song capture, not a pattern library (vort info " +
           capture + " shows what it holds, vort convert " + capture +
           " converts it)";
  if (kind == CaptureKind::kAllPatterns)
    return capture +
           ": an all-pattern capture, not a pattern library (vort library " +
           capture + " builds " + CaptureBaseName(capture) +
           ".$LB from it, vort info " + capture + " lists its patterns)";
  return std::nullopt;
}

std::string LibraryDirectory(FileSystem& fs, const std::string& captureBase,
                             const std::string& explicitDirectory) {
  if (!explicitDirectory.empty()) return WithFinalSeparator(explicitDirectory);
  std::string folder = FolderOf(captureBase);
  if (folder.empty()) return "";
  // One library is enough to settle on the capture's folder; the other sections may be missing
  // there.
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
  // Only the file name is carried over, so "a/song" and "b/song" both become "out/song" with the
  // output folder "out".
  return JoinPath(outputDirectory, FileNameOf(captureBase));
}

}  // namespace vortan
