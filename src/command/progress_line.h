#pragma once

// A one-line progress report on a terminal: cut to the terminal's width so
// that it never wraps, rewritten in place, and erased when the work is done.

#include <chrono>
#include <ostream>
#include <string>

#include "engine/sweep.h"

class ProgressLine {
 public:
  // columns: the terminal's width; 0 when there is no terminal to report on.
  ProgressLine(std::ostream& terminal, int columns);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void show(const std::string& text);

  // A sweep's progress under `label`: the share done and, once it can be
  // told, the time left; shown at most a few times a second.
  SweepProgress sweep_progress(const std::string& label);

 private:
  std::ostream& terminal_;
  int columns_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_shown_{};
};
