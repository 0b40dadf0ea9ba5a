#include "progress_line.h"

#include <algorithm>

namespace {

// Return to the line's start; erase to its end.
constexpr const char* line_start = "\r";
constexpr const char* erase_rest = "\x1b[K";

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal, int columns)
    : terminal_(terminal), columns_(std::max(columns, 0)) {}

ProgressLine::~ProgressLine() {
  if (shown_) terminal_ << line_start << erase_rest << std::flush;
}

void ProgressLine::show(const std::string& text) {
  if (columns_ == 0) return;
  // The last column stays free: a terminal that wraps on it would leave the
  // line behind.
  const std::size_t room = static_cast<std::size_t>(columns_ - 1);
  terminal_ << line_start << text.substr(0, room) << erase_rest << std::flush;
  shown_ = true;
}
