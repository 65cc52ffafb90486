#include "frontends/cli/deferred_interrupts.h"

#ifndef _WIN32
#include <pthread.h>

#include <array>
#endif

namespace vortan {

#ifdef _WIN32

DeferredInterrupts::DeferredInterrupts() = default;
DeferredInterrupts::~DeferredInterrupts() = default;

#else

namespace {

constexpr std::array<int, 3> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};

// A signal of the program's own that tells the watcher the batch is over.
int WakeSignal() { return SIGRTMIN; }

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : kInterruptSignals) sigaddset(&set, signalNumber);
  sigaddset(&set, WakeSignal());
  return set;
}

}  // namespace

DeferredInterrupts::DeferredInterrupts() {
  sigset_t watched = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &watched, &previous_);
  // Started after the signals are blocked, so it inherits the mask and
  // takes them as they come.
  watcher_ = std::thread([this, watched] {
    int signalNumber = 0;
    while (sigwait(&watched, &signalNumber) != 0) {
    }
    if (signalNumber != WakeSignal()) noted_.store(signalNumber);
  });
}

DeferredInterrupts::~DeferredInterrupts() {
  // Sent to the watcher alone; once it has taken an interrupt and ended,
  // the wake-up goes nowhere.
  pthread_kill(watcher_.native_handle(), WakeSignal());
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  if (noted_.load() != 0) raise(noted_.load());
}

#endif

}  // namespace vortan
