/*
 * Runs a program as a child process, feeds its standard input and collects its output, exit status
 * or signal. RunProgram picks the Windows build if one is found, and RunUnderWine itself ends in
 * RunNative, which does the real work. RunNative prepares arguments, environment and pipes, forks,
 * serves the pipes in one poll loop until both outputs close or time runs out, and then waits for
 * the child. A fourth pipe, report, brings back the errno of a child that could not start the
 * program.
 */
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vortan::test {
namespace {

// O_CLOEXEC keeps these descriptors out of the started program, which sees only the copies made by
// dup2. There is no destructor; the ends are closed through CloseFd.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = ends[0];
    write = ends[1];
  }
};

// The -1 makes a second call harmless and lets poll skip the entry, since it ignores negative
// descriptors.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The inherited environment with the given "NAME=value" entries put in.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  for (const std::string& entry : extra) {
    // The "=" belongs to the compared prefix, so replacing PATH leaves a variable such as PATHS
    // alone. With repeated names in extra, the last entry wins.
    std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(entries, [&](const std::string& e) {
      return e.compare(0, name.size(), name) == 0;
    });
    entries.push_back(entry);
  }
  return entries;
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The Windows build of the program at path, when the tests are to run those
// (see RunProgram); "" otherwise.
std::string WindowsBuildOf(const std::string& path) {
  const char* folder = std::getenv("VORTAN_WINDOWS_PROGRAMS");
  if (folder == nullptr || *folder == '\0') return "";
  const std::string exe = std::string(folder) + "/" +
                          path.substr(path.find_last_of('/') + 1) + ".exe";
  return IsFile(exe) ? exe : "";
}

#ifdef VORTAN_WINE
std::string Wine() { return VORTAN_WINE; }
std::string WinePrefix() { return VORTAN_WINE_PREFIX; }
#else
// A build whose tests are not set up for Wine: its default installation.
std::string Wine() { return "/usr/bin/wine"; }
std::string WinePrefix() {
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.wine";
}
#endif

// Undoes the text mode of a Windows program's standard streams: CR LF is
// read as LF.
void ReadAsUnixText(std::string& text) {
  // Compacts in place, as put cannot overtake i. A lone CR stays: CR CR LF becomes CR LF.
  size_t put = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[put++] = text[i];
  }
  text.resize(put);
}

// The pointers lead into the given strings, which must stay alive and unchanged while they are
// used. The closing null marks the end of the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const char* path, char** argv, char** envp,
                             const char* dir, int in, int out, int err,
                             int report) {
  // A signal mask survives both fork and execve, so without this the program would start with
  // SIGPIPE blocked.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);  // the parent blocks SIGPIPE
  // The chain stops at the first failure, leaving its errno for the report. As chdir comes first,
  // a relative program path is resolved in the new directory.
  bool ready = (dir[0] == '\0' || chdir(dir) == 0) && dup2(in, 0) >= 0 &&
               dup2(out, 1) >= 0 && dup2(err, 2) >= 0;
  if (ready) execve(path, argv, envp);
  int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  // Leaves without the exit handlers and stream flushing of the parent, whose state the child has
  // copied.
  _exit(127);
}

}  // namespace

std::string ProgramResult::Describe() const {
  std::string text = "exit status " + std::to_string(exitStatus);
  if (signal != 0) text += ", signal " + std::to_string(signal);
  if (timedOut) text += ", timed out";
  return text + "\n--- stdout ---\n" + out + "\n--- stderr ---\n" + err;
}

ProgramResult RunProgram(const std::string& path,
                         const std::vector<std::string>& args,
                         const std::string& workingDirectory) {
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return RunProgram(path, args, options);
}

ProgramResult RunProgram(const std::string& path,
                         const std::vector<std::string>& args,
                         const RunOptions& options) {
  if (const std::string exe = WindowsBuildOf(path); !exe.empty())
    return RunUnderWine(exe, args, options);
  return RunNative(path, args, options);
}

ProgramResult RunUnderWine(const std::string& exe,
                           const std::vector<std::string>& args,
                           const RunOptions& options) {
  std::vector<std::string> wineArgs{exe};
  wineArgs.insert(wineArgs.end(), args.begin(), args.end());
  RunOptions wineOptions = options;
  // Inserted at the front so that a caller's own WINEPREFIX or WINEDEBUG, coming later, replaces
  // these.
  wineOptions.environment.insert(
      wineOptions.environment.begin(),
      {"WINEPREFIX=" + WinePrefix(), "WINEDEBUG=-all"});
  ProgramResult result = RunNative(Wine(), wineArgs, wineOptions);
  ReadAsUnixText(result.out);
  ReadAsUnixText(result.err);
  return result;
}

ProgramResult RunNative(const std::string& path,
                        const std::vector<std::string>& args,
                        const RunOptions& options) {
  std::vector<std::string> argStrings{path};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings = Environment(options.environment);
  std::vector<char*> argv = Pointers(argStrings);
  std::vector<char*> envp = Pointers(envStrings);

  // A program that stops reading its input must not end this process.
  sigset_t noPipeSignal;
  sigemptyset(&noPipeSignal);
  // With the signal blocked, writing to a closed pipe fails with EPIPE, and the loop below then
  // gives up on the input.
  sigaddset(&noPipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &noPipeSignal, nullptr);

  Pipe in, out, err, report;
  // Room left in the held pipe that no single piece of output can fill.
  constexpr int kLargestPiece = 128;
  int heldSignal = options.signalWhenOutputFull;
  const int held = options.holdStandardError ? 1 : 0;  // index in fds
  const int heldEnd = held == 1 ? err.read : out.read;
  // F_SETPIPE_SZ returns the capacity actually set, which may exceed the request. Without a signal
  // to send, the size stays 0 and the pipe is left as it is.
  int pipeSize = heldSignal != 0 ? fcntl(heldEnd, F_SETPIPE_SZ, 4096) : 0;
  if (pipeSize < 0) throw std::runtime_error("cannot size the pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0)
    StartChild(path.c_str(), argv.data(), envp.data(),
               options.workingDirectory.c_str(), in.read, out.write, err.write,
               report.write);
  // The parent must drop its copies of the child's ends; while it held the write ends, its own
  // reads would never see the end of the output.
  CloseFd(in.read);
  CloseFd(out.write);
  CloseFd(err.write);
  CloseFd(report.write);

  ProgramResult result;
  size_t inputDone = 0;
  // Gives a program that reads its input an immediate end of file.
  if (options.input.empty()) CloseFd(in.write);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::seconds(options.timeoutSeconds);
  while (out.read >= 0 || err.read >= 0) {
    pollfd fds[3] = {
        {out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
    // With no events requested, poll still reports a hang-up or error, which shows below that the
    // program ended early.
    if (heldSignal != 0) fds[held].events = 0;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    int wait = static_cast<int>(left.count());
    // Poll does not announce that the held pipe is filling up, so the loop wakes at least every 5
    // ms to measure it.
    if (heldSignal != 0) wait = std::min(wait, 5);
    if (poll(fds, 3, wait) < 0 && errno != EINTR) break;
    if (heldSignal != 0) {
      int pending = 0;
      // With a capacity of 4096, the signal goes out once 3968 bytes are waiting. Clearing
      // heldSignal then lets the following rounds drain the pipe normally.
      if (ioctl(heldEnd, FIONREAD, &pending) == 0 &&
          pending >= pipeSize - kLargestPiece) {
        kill(pid, heldSignal);
        heldSignal = 0;
      } else if ((fds[held].revents & (POLLHUP | POLLERR)) != 0) {
        heldSignal = 0;  // ended before it filled the pipe: not signalled
      }
      // Keeps the loop below from reading the held pipe in this round.
      fds[held].revents = 0;
    }
    char buffer[4096];
    std::string* sinks[2] = {&result.out, &result.err};
    int* ends[2] = {&out.read, &err.read};
    for (int i = 0; i < 2; ++i) {
      // A hang-up counts too: reads deliver what is still buffered, then 0, and the end is closed.
      if (fds[i].revents == 0) continue;
      ssize_t got = read(*ends[i], buffer, sizeof buffer);
      if (got > 0)
        sinks[i]->append(buffer, static_cast<size_t>(got));
      else if (got == 0 || errno != EINTR)
        CloseFd(*ends[i]);
    }
    if (fds[2].revents != 0) {
      ssize_t put = write(in.write, options.input.data() + inputDone,
                          options.input.size() - inputDone);
      if (put > 0) inputDone += static_cast<size_t>(put);
      // Closing after the last byte tells the program that its input is complete; after a failed
      // write the rest is dropped.
      if (put < 0 || inputDone == options.input.size()) CloseFd(in.write);
    }
  }
  // Matters after a timeout or when the program left input unread; ends closed already are
  // skipped.
  CloseFd(out.read);
  CloseFd(err.read);
  CloseFd(in.write);

  int status = 0;
  // Closed outputs do not mean the child has ended, so its status is waited for, again if a signal
  // interrupts the call.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  int startError = 0;
  // A successful execve closes the child's end of this pipe, so the read returns 0. For a missing
  // program it delivers ENOENT, and the exit status is 127.
  if (read(report.read, &startError, sizeof startError) ==
      static_cast<ssize_t>(sizeof startError))
    result.err += "cannot start " + path + ": " + std::strerror(startError);
  CloseFd(report.read);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  // A child killed at the deadline ends up here, with SIGKILL as its signal.
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace vortan::test
