#pragma once

#include <string>
#include <utility>
#include <vector>

// What a finished child process left behind.
struct ProgramRun {
  std::string out;
  std::string err;
  int exit_status = -1;     // -1 when it did not exit normally
  int end_signal = 0;       // the signal that ended it, if one did
  bool timed_out = false;   // killed because it ran too long or wrote too much
  long peak_memory_kb = 0;  // largest resident set of the child
};

// A piece of standard input: text written `repeat` times over.
struct InputPart {
  std::string text;
  std::size_t repeat = 1;
};

struct ProgramOptions {
  std::vector<std::string> args;
  std::string input;  // piped to standard input, which then closes
  // Piped after `input`; repeated parts make huge inputs without holding
  // them in memory.
  std::vector<InputPart> more_input;
  // Where standard output goes instead of being captured, e.g. "/dev/full".
  std::string stdout_path;
  // Standard input from this file instead of the pipe (e.g. a directory),
  // or closed altogether.
  std::string stdin_path;
  bool close_stdin = false;
  // Standard error on a terminal of this many columns instead of a pipe.
  int stderr_terminal_columns = 0;
  // A limit on the child's address space (ulimit -v); 0 for none.
  std::size_t memory_limit_bytes = 0;
  // A tool of the machine the tests run on (a compiler, say): never run
  // through a cross build's emulator.
  bool host_tool = false;
  // Variables set in the child's environment, beside those it inherits.
  std::vector<std::pair<std::string, std::string>> environment;
  // Sends SIGINT (Ctrl-C) once standard error holds this text.
  std::string interrupt_when_err_holds;
  double time_limit_seconds = 60;
  std::size_t output_limit_bytes = 16u << 20;
};

// Runs the executable; in a cross build, through the emulator the build
// names (HAMMING_TEST_LAUNCHER).
ProgramRun run_program(const std::string& executable,
                       const ProgramOptions& options);

// Whether the tests run natively: not under a sanitizer or an emulator,
// which run the same paths tens of times slower. There the heaviest tests
// check a part of their spaces (those runs look for memory faults and the
// architecture's answers, not for volume); natively they check them all.
bool running_natively();

// Whether the child's peak memory is its own: not under a sanitizer's shadow
// memory or an emulator.
bool measuring_program_memory();
