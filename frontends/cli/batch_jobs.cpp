#include "frontends/cli/batch_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "frontends/cli/deferred_interrupts.h"
#include "io/interrupt_cleanup.h"

#ifndef _WIN32
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vortan {
namespace {

// Each item (a conversion) holds two temporaries at most, and the interrupt
// cleanup has room for kMaxTemporaries.
constexpr int kMaxJobs = kMaxTemporaries / 2;

// What the items of a batch share: the next item to start, and for each
// started item what it printed and returned once it is done.
class Batch {
 public:
  // count items for workers threads.
  Batch(size_t count, int workers, Verbosity verbosity)
      : verbosity_(verbosity), done_(count), workers_(workers) {}

  // Starts items until none is left or an interrupt arrived. An item is
  // handed in and the next one taken in one hold of the lock, and the
  // showing thread is woken only for the item it waits for: waking it for
  // every item had the jobs queue for the lock behind it.
  void Work(const std::function<bool(size_t, CliConsole&)>& work,
            const DeferredInterrupts& interrupts) {
    std::unique_lock lock(mutex_);
    while (next_ < done_.size() && !interrupts.arrived()) {
      size_t item = next_++;
      lock.unlock();
      Done done = Do(work, item);
      lock.lock();
      done_[item] = std::move(done);
      if (item == showing_) {
        lock.unlock();
        changed_.notify_one();
        lock.lock();
      }
    }
    --workers_;
    lock.unlock();
    changed_.notify_one();
  }

  // Shows the items on console in order as they are done, up to the first
  // that was never started; returns what they returned.
  std::vector<bool> ShowInOrder(CliConsole& console) {
    std::vector<bool> results;
    for (size_t item = 0; item < done_.size(); ++item) {
      std::unique_lock lock(mutex_);
      showing_ = item;
      changed_.wait(lock, [&] {
        return done_[item].console != nullptr ||
               (item >= next_ && workers_ == 0);
      });
      if (done_[item].console == nullptr) break;
      Done done = std::move(done_[item]);
      lock.unlock();
      done.console->ReplayOn(console);
      if (done.failure) {
        Stop();
        std::rethrow_exception(done.failure);
      }
      results.push_back(done.result);
    }
    return results;
  }

 private:
  struct Done {
    std::unique_ptr<CliConsole> console;  // null until the item is done
    bool result = false;
    std::exception_ptr failure;
  };

  // Does the item, keeping what it printed and returned or threw.
  Done Do(const std::function<bool(size_t, CliConsole&)>& work, size_t item) {
    Done done;
    done.console = std::make_unique<CliConsole>(verbosity_);
    try {
      done.result = work(item, *done.console);
    } catch (...) {
      done.failure = std::current_exception();
    }
    return done;
  }

  // Starts no further item.
  void Stop() {
    std::lock_guard lock(mutex_);
    next_ = done_.size();
  }

  Verbosity verbosity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Done> done_;
  size_t next_ = 0;
  size_t showing_ = 0;  // the item the showing thread waits for
  int workers_;         // still starting items
};

// Every item takes and frees the same large blocks (each result is
// gathered in a block of 8 MB). The C library is told to keep such blocks
// for the next item instead of mapping each anew and unmapping it: that
// cost a fresh, zero-filled page for every page touched again, and the
// process-wide lock of its memory map, which the other items' page faults
// then waited for. Blocks of 16 MB and more are still mapped and given back
// whole, and at most 32 MB of free memory is kept per thread.
void KeepFreedBlocksForNextItems() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

int AvailableCores() {
#ifndef _WIN32
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0)
    return std::max(1, CPU_COUNT(&cores));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<bool> DoInOrder(
    size_t count, int jobs, CliConsole& console,
    const std::function<bool(size_t, CliConsole&)>& work) {
  int workers = static_cast<int>(std::min<size_t>(
      count, static_cast<size_t>(std::clamp(jobs, 1, kMaxJobs))));
  if (count > 1) KeepFreedBlocksForNextItems();
  if (workers <= 1) {
    std::vector<bool> results;
    for (size_t item = 0; item < count; ++item)
      results.push_back(work(item, console));
    return results;
  }
  Batch batch(count, workers, console.verbosity());
  DeferredInterrupts interrupts;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i)
    threads.emplace_back([&] { batch.Work(work, interrupts); });
  struct Joined {
    std::vector<std::thread>& threads;
    ~Joined() {
      for (std::thread& thread : threads) thread.join();
    }
  } joined{threads};
  return batch.ShowInOrder(console);
}

}  // namespace vortan
