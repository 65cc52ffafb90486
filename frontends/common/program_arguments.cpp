/*
 * Supplies the command-line arguments as UTF-8 and, on Windows, replaces wildcards by the files
 * they match. ExpandWildcards expects the list as ProgramArguments gives it, with the program's
 * name at index 0, which it leaves alone. On other systems both pass on what they get.
 */
#include "frontends/common/program_arguments.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After the declarations it builds on.
#include <shellapi.h>

#include <algorithm>

#include "io/path.h"
#include "io/windows_names.h"
#endif

namespace vortan {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If Windows cannot split the command line, the arguments of main are used as they came.
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8Name(wide[i]));
  // The array and its strings are one block from the system, freed once each has been converted.
  LocalFree(wide);
  return args;
}

namespace {

bool HasWildcard(const std::string& arg) {
  return arg.rfind('-', 0) != 0 &&
         FileNameOf(arg).find_first_of("*?") != std::string::npos;
}

// The files (not folders) that pattern matches, with its folder as typed.
std::vector<std::string> Matches(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideName(pattern).c_str(), &found);
  // An empty list makes ExpandWildcards keep the pattern itself, so a later step can name it.
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first match, so it is handled before FindNextFileW is
  // asked.
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8Name(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The system promises no order, hence the sort; it compares bytes, so "B.EX" comes before
  // "a.EX".
  std::sort(names.begin(), names.end());
  const std::string folder = FolderOf(pattern);
  for (std::string& name : names) name = folder + name;
  return names;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& args) {
  std::vector<std::string> expanded;
  for (size_t i = 0; i < args.size(); ++i) {
    std::vector<std::string> matches;
    if (i > 0 && HasWildcard(args[i])) matches = Matches(args[i]);
    if (matches.empty()) {
      expanded.push_back(args[i]);
    } else {
      expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
  }
  return expanded;
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& args) {
  return args;
}

#endif

}  // namespace vortan
