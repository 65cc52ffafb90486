/*
 * Replaces the running vort with the listening program, keeping the command line as typed. The
 * program is looked for from the folder of the real executable, first at the build path, then at
 * the installed one.
 */
#include "frontends/cli/listening_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vortan {
namespace {

// The folder of the running program, as the system knows it (a link to vort
// finds the vort-listen beside the real one).
std::string ProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path short without an error, so a completely filled buffer counts as a
  // failure too.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return ".";
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

bool IsListeningCommand(const std::vector<std::string>& args) {
  return args.size() > 1 && (args[1] == "render" || args[1] == "play");
}

int HandOverToListening(const std::vector<std::string>& typed) {
  std::vector<char*> argv;
  // The pointers lead into the strings of typed, and execv needs the null pointer that ends the
  // list.
  argv.reserve(typed.size() + 1);
  for (const std::string& arg : typed)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string folder = ProgramFolder();
  const std::string built = folder + "/" + VORT_LISTENING_PROGRAM;
  const std::string installed = folder + "/" + VORT_INSTALLED_LISTENING_PROGRAM;
  ::execv(built.c_str(), argv.data());
  ::execv(installed.c_str(), argv.data());
  // Reached only when both execv calls failed; errno is from the second, hence the installed path
  // in the message.
  std::fprintf(stderr, "vort %s: cannot start %s: %s\n", typed[1].c_str(),
               installed.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace vortan
