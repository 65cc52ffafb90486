#include "frontends/common/program_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "io/interrupt_cleanup.h"

namespace vortan {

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

bool StartProgram() {
  if (!ReopenClosedStandardStreams()) return false;
  std::signal(SIGPIPE, SIG_IGN);
  InstallInterruptCleanup();
  return true;
}

}  // namespace vortan
