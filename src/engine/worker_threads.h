#pragma once

// Runs one piece of work on several threads at once.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

// Calls work(w) for w = 0 .. workers-1, each on its own thread, w = 0 on
// the caller's, and returns when all are done. A thread that cannot be
// started is left out: the work must be shared so that the others then do
// its part.
template <typename Work>
void run_on_threads(std::size_t workers, Work work) {
  std::vector<std::thread> helpers;
  for (std::size_t w = 1; w < workers; ++w) {
    try {
      helpers.emplace_back(work, w);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(std::size_t{0});
  for (std::thread& helper : helpers) helper.join();
}

// A progress callback, told by worker 0, that may throw to stop the work (a
// front end cancels so): what it throws is kept, the workers see stopped()
// between their pieces of work, and rethrow() throws it once all have
// ended.
class StoppingProgress {
 public:
  explicit StoppingProgress(const std::function<void(double)>& progress)
      : progress_(progress) {}

  void tell(double done) {
    if (!progress_ || stopped()) return;
    try {
      progress_(done);
    } catch (...) {
      thrown_ = std::current_exception();
      stopped_.store(true, std::memory_order_relaxed);
    }
  }
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }
  void rethrow() const {
    if (thrown_) std::rethrow_exception(thrown_);
  }

 private:
  const std::function<void(double)>& progress_;
  std::exception_ptr thrown_;
  std::atomic<bool> stopped_{false};
};
