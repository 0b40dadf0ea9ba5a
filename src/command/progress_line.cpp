/*
 * Rewrites one terminal line in place. sweep_progress shows its label at once and returns a
 * callback that turns shares into percentages; show cuts and writes the text, and the destructor
 * erases it if something was shown.
 */
#include "command/progress_line.h"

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
  last_shown_ = std::chrono::steady_clock::now();
  // The last column stays free: a terminal that wraps on it would leave the
  // line behind.
  const std::size_t room = static_cast<std::size_t>(columns_ - 1);
  terminal_ << line_start << text.substr(0, room) << erase_rest << std::flush;
  shown_ = true;
}

SweepProgress ProgressLine::sweep_progress(const std::string& label) {
  show(label);
  // Without a terminal the caller gets an empty function, which it must test before calling.
  if (columns_ == 0) return {};
  const auto start = std::chrono::steady_clock::now();
  return [this, label, start](double share) {
    using seconds = std::chrono::duration<double>;
    const auto now = std::chrono::steady_clock::now();
    if (seconds(now - last_shown_).count() < 0.25) return;
    std::string text =
        label + ": " + std::to_string(static_cast<int>(share * 100)) + "%";
    const double elapsed = seconds(now - start).count();
    // Early shares give wild estimates. At 0.25 after 30 s, 30 * 0.75 / 0.25 gives 90 s left; 150
    // s is rounded to (150 + 30) / 60 = 3 min.
    if (share > 0.02 && elapsed > 1) {
      const auto left = static_cast<long>(elapsed * (1 - share) / share);
      text += left >= 120
                  ? ", about " + std::to_string((left + 30) / 60) + " min left"
                  : ", about " + std::to_string(left) + " s left";
    }
    show(text);
  };
}
