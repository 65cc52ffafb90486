#include "io/interrupt_cleanup.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>

#include "io/windows_names.h"
#else
#include <unistd.h>
#endif

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "io/path.h"

namespace vortan {
namespace {

enum SlotState : int { kFree, kFilling, kRegistered };

struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;  // the descriptor path is relative to; -1 absolute
  char path[kMaxTemporaryPathLength] = {};
};
static_assert(std::atomic<int>::is_always_lock_free,
              "the signal handler reads the slot states");

// Constant (all zero), so it is neither written at start-up nor given memory
// before use: only the slots a run fills are ever touched.
constinit std::array<Slot, kMaxTemporaries> slots;

#ifdef _WIN32

// The path made absolute; empty when it does not fit a slot.
std::string AbsolutePath(const std::string& path) {
  wchar_t absolute[kMaxTemporaryPathLength];
  const DWORD length = GetFullPathNameW(
      WideName(path).c_str(), kMaxTemporaryPathLength, absolute, nullptr);
  if (length == 0 || length >= kMaxTemporaryPathLength) return "";
  return Utf8Name(absolute);
}

// Held by InterruptsHeld, and by the handler while it removes the
// temporaries; the handler keeps it, since the program ends right after.
std::recursive_mutex& InterruptLock() {
  static std::recursive_mutex lock;
  return lock;
}

BOOL WINAPI RemoveTemporariesOnInterrupt(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      InterruptLock().lock();
      for (Slot& slot : slots) {
        if (slot.state.load() != kRegistered) continue;
        wchar_t path[kMaxTemporaryPathLength];
        if (MultiByteToWideChar(CP_UTF8, 0, slot.path, -1, path,
                                kMaxTemporaryPathLength) > 0)
          DeleteFileW(path);
      }
      break;
  }
  return FALSE;  // on to the system's handling, which ends the program
}

#else

constexpr std::array<int, 3> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};

// The path made absolute; empty when it does not fit a slot.
std::string AbsolutePath(const std::string& path) {
  if (IsAbsolutePath(path)) return path;
  char directory[kMaxTemporaryPathLength];
  if (::getcwd(directory, sizeof directory) == nullptr) return "";
  return JoinPath(directory, path);
}

extern "C" void RemoveTemporariesAndRaise(int signalNumber) {
  int savedErrno = errno;
  for (Slot& slot : slots) {
    if (slot.state.load() != kRegistered) continue;
    if (slot.folder >= 0) {
      ::unlinkat(slot.folder, slot.path, 0);
    } else {
      ::unlink(slot.path);
    }
  }
  std::signal(signalNumber, SIG_DFL);
  // Delivered with the default action as soon as this handler returns.
  std::raise(signalNumber);
  errno = savedErrno;
}

sigset_t InterruptSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : kInterruptSignals) sigaddset(&set, signalNumber);
  return set;
}

#endif

}  // namespace

namespace {

int Register(int folder, const std::string& path) {
  if (path.empty() || path.size() >= kMaxTemporaryPathLength) return -1;
  for (int i = 0; i < kMaxTemporaries; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kRegistered);
    return i;
  }
  return -1;
}

}  // namespace

int RegisterTemporary(const std::string& path) {
  return Register(-1, AbsolutePath(path));
}

int RegisterTemporary(int folderDescriptor, const std::string& name) {
  if (folderDescriptor < 0) return -1;
  return Register(folderDescriptor, name);
}

void UnregisterTemporary(int slot) {
  if (slot >= 0 && slot < kMaxTemporaries) slots[slot].state.store(kFree);
}

#ifdef _WIN32

void InstallInterruptCleanup() {
  SetConsoleCtrlHandler(RemoveTemporariesOnInterrupt, TRUE);
}

InterruptsHeld::InterruptsHeld() { InterruptLock().lock(); }

InterruptsHeld::~InterruptsHeld() { InterruptLock().unlock(); }

#else

void InstallInterruptCleanup() {
  for (int signalNumber : kInterruptSignals) {
    struct sigaction previous;
    if (sigaction(signalNumber, nullptr, &previous) == 0 &&
        previous.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndRaise;
    action.sa_mask = InterruptSignalSet();
    sigaction(signalNumber, &action, nullptr);
  }
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held = InterruptSignalSet();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

#endif

}  // namespace vortan
