#include "io/interrupt_cleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace vortan {
namespace {

enum SlotState : int { kFree, kFilling, kRegistered };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kMaxTemporaryPathLength];
};
static_assert(std::atomic<int>::is_always_lock_free,
              "the signal handler reads the slot states");

std::array<Slot, kMaxTemporaries> slots;

constexpr std::array<int, 3> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};

// The path made absolute; empty when it does not fit a slot.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char directory[kMaxTemporaryPathLength];
  if (::getcwd(directory, sizeof directory) == nullptr) return "";
  return std::string(directory) + "/" + path;
}

extern "C" void RemoveTemporariesAndRaise(int signalNumber) {
  int savedErrno = errno;
  for (Slot& slot : slots)
    if (slot.state.load() == kRegistered) ::unlink(slot.path);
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

}  // namespace

int RegisterTemporary(const std::string& path) {
  std::string absolute = AbsolutePath(path);
  if (absolute.empty() || absolute.size() >= kMaxTemporaryPathLength) return -1;
  for (int i = 0; i < kMaxTemporaries; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, absolute.c_str(), absolute.size() + 1);
    slots[i].state.store(kRegistered);
    return i;
  }
  return -1;
}

void UnregisterTemporary(int slot) {
  if (slot >= 0 && slot < kMaxTemporaries) slots[slot].state.store(kFree);
}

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

}  // namespace vortan
