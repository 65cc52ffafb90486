#include "frontends/common/program_start.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "io/interrupt_cleanup.h"

namespace vortan {

#ifdef _WIN32

// A stream without a system handle (a program started without a console,
// or with that stream closed) is reopened on NUL.
bool ReopenClosedStandardStreams() {
  FILE* const streams[] = {stdin, stdout, stderr};
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) >= 0) continue;
    if (std::freopen("NUL", fd == 0 ? "r" : "w", streams[fd]) == nullptr)
      return false;
  }
  return true;
}

// Windows has no SIGPIPE: a write to a closed pipe fails as it is. The
// console shows what the programs write as UTF-8, file names included.
bool StartProgram() {
  if (!ReopenClosedStandardStreams()) return false;
  SetConsoleOutputCP(CP_UTF8);
  InstallInterruptCleanup();
  return true;
}

#else

bool ReopenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower streams are open by now, so open() gives the lowest free
    // number: this one.
    int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) return false;
    if (opened != fd) {
      bool moved = ::dup2(opened, fd) == fd;
      ::close(opened);
      if (!moved) return false;
    }
  }
  return true;
}

// The C library's heap grows by 2 MB at a time instead of a little over
// what is asked: a short run then takes its memory in a few steps, rather
// than in some twenty that are partly given back and taken again, each a
// cost in the kernel. (Fixing the step also keeps blocks above 128 KB in
// memory of their own, returned whole when they are freed.)
void SetHeapGrowth() {
#ifdef __GLIBC__
  mallopt(M_TOP_PAD, 2 << 20);
#endif
}

bool StartProgram() {
  if (!ReopenClosedStandardStreams()) return false;
  std::signal(SIGPIPE, SIG_IGN);
  SetHeapGrowth();
  InstallInterruptCleanup();
  return true;
}

#endif

}  // namespace vortan
