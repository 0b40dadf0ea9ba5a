#pragma once

#include <string>
#include <vector>

// What a finished child process left behind.
struct ProgramRun {
  std::string out;
  std::string err;
  int exit_status = -1;    // -1 when it did not exit normally
  bool timed_out = false;  // killed because it ran too long or wrote too much
};

struct ProgramOptions {
  std::vector<std::string> args;
  std::string input;
  // Where standard output goes instead of being captured, e.g. "/dev/full".
  std::string stdout_path;
  double time_limit_seconds = 60;
  std::size_t output_limit_bytes = 16u << 20;
};

// Runs the executable with standard input read from a file holding `input`.
ProgramRun run_program(const std::string& executable,
                       const ProgramOptions& options);
