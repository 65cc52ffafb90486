#pragma once

#include <atomic>
#include <thread>

#ifndef _WIN32
#include <csignal>
#endif

namespace vortan {

// Holds SIGINT, SIGTERM and SIGHUP back from the threads of a batch, so
// that no signal lands on one thread while another puts a pair of results
// in place. While it lives the signals are blocked in the thread that made
// it and in every thread started meanwhile, and one that arrives is noted;
// when it goes, a noted signal is raised again and ends the program as it
// would have. On Windows the interrupt cleanup already waits for results
// being put in place, so this does nothing there.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

  // True once a signal arrived: the batch should start nothing more.
  bool arrived() const { return noted_.load() != 0; }

 private:
  std::atomic<int> noted_{0};
#ifndef _WIN32
  sigset_t previous_;
  std::thread watcher_;
#endif
};

}  // namespace vortan
