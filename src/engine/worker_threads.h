#pragma once

// Runs one piece of work on several threads at once.

#include <cstddef>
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
