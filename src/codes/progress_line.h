#pragma once

// A one-line progress report on a terminal: cut to the terminal's width so
// that it never wraps, rewritten in place, and erased when the work is done.

#include <ostream>
#include <string>

class ProgressLine {
 public:
  // columns: the terminal's width; 0 when there is no terminal to report on.
  ProgressLine(std::ostream& terminal, int columns);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void show(const std::string& text);

 private:
  std::ostream& terminal_;
  int columns_;
  bool shown_ = false;
};
