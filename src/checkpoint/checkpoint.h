#pragma once

// A long run made resumable: every share counted is recorded in a file, and
// a run of the same question with the same file counts only the shares the
// file lacks.
//
// The file is text: a header naming the question, then a line per share
// counted (the sweep it belongs to, the share, its result, a checksum).
// Each line is appended whole and the file flushed to disk at most once a
// second, so a crash at any byte leaves a last line that is torn (no line
// end, or a wrong checksum): it is dropped and its share counted again. A
// damaged line anywhere else, a line whose result its share could not
// have, or a header for another question, refuses the file. A run holds
// the file alone (a lock), and only a regular file serves.

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/shares.h"

// A checkpoint that cannot be used or written; the message is one line.
struct CheckpointError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CheckpointDealer : public ShareDealer {
 public:
  // Opens or creates the file for `question`; shares not recorded are dealt
  // by `inner`. Throws CheckpointError.
  CheckpointDealer(const std::string& path, const std::string& question,
                   ShareDealer& inner);
  ~CheckpointDealer() override;
  CheckpointDealer(const CheckpointDealer&) = delete;
  CheckpointDealer& operator=(const CheckpointDealer&) = delete;

  void deal(const ShareTask& task, const std::vector<SeedRange>& shares,
            const std::vector<int32_t>& wanted, const CountShare& count_here,
            const ShareDone& done, const SweepProgress& progress) override;

  int32_t takers() const override { return inner_.takers(); }

  // Shares read back from the file when it was opened.
  std::size_t recorded_shares() const { return recorded_.size(); }

 private:
  // Opens the file for this run alone: a regular file (or a new one),
  // locked against every other run.
  void open_alone();
  void read_existing(const std::string& question);
  void append(const std::string& line);

  // A share's result as read back, and its line in the file (0 for a line
  // this run wrote).
  struct Recorded {
    ShareResult result;
    int64_t line_number;
  };

  std::string path_;
  ShareDealer& inner_;
  int fd_ = -1;
  std::map<std::pair<std::string, int32_t>, Recorded> recorded_;
  std::chrono::steady_clock::time_point last_sync_;
};

// The text that names a sweep in the file: its space and goal.
std::string sweep_key(const ShareTask& task);
