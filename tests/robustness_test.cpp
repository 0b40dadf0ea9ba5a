// Hostile input and a failing output, end to end.
#include <gtest/gtest.h>

#include <string>

#include "dialog_texts.h"
#include "run_program.h"

namespace {

constexpr long memory_bound_kb = 16L * 1024;
constexpr std::size_t huge_line_bytes = std::size_t{100} << 20;

// The pattern repeated to fill at least huge_line_bytes, with no line end.
InputPart huge_line(const std::string& pattern) {
  return {pattern, huge_line_bytes / pattern.size() + 1};
}

// The first write that fails ends the program: a hundred cycles of the
// largest search would take far longer than the time limit.
TEST(Robustness, WriteFailureStopsAtOnce) {
  ProgramOptions options;
  for (int i = 0; i < 100; ++i) options.input += "16 5\n";
  options.stdout_path = "/dev/full";
  options.time_limit_seconds = 10;
  const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "hamming-assistant: write error: No space left on device\n");
}

TEST(Robustness, InputThatCannotBeReadIsReported) {
  ProgramOptions closed;
  closed.close_stdin = true;
  ProgramOptions directory;
  directory.stdin_path = "/";
  for (const auto& [options, reason] :
       {std::pair{closed, "Bad file descriptor"},
        std::pair{directory, "Is a directory"}}) {
    const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
    EXPECT_EQ(run.exit_status, 1) << reason;
    EXPECT_EQ(run.err,
              std::string("hamming-assistant: read error: ") + reason + "\n");
    EXPECT_EQ(run.out, banner + ask_size);
  }
}

TEST(Robustness, HugeGarbageLineIsDroppedInConstantMemory) {
  ProgramOptions options;
  // Letters, digits, NUL bytes and bytes that are not UTF-8, on one line.
  options.more_input = {huge_line(std::string("a9\0\xff\xfe\xc3(z7 ", 10)),
                        {"\n3 2\n"}};
  const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, banner + ask_size + not_a_number +
                         cycle("3", "2", "4", "0") + goodbye);
  if (measuring_program_memory()) {
    EXPECT_LT(run.peak_memory_kb, memory_bound_kb);
  }
}

TEST(Robustness, HugeDigitStringIsReadFifteenCharactersAtATime) {
  ProgramOptions options;
  // The distance saturates; the next fifteen digits are a size far too
  // large, and the rest of the line goes with it.
  options.input = "3 ";
  options.more_input = {huge_line("9999999999"), {"\n4 1\n"}};
  const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, banner + cycle("3", "2147483647", "1", "0") + ask_size +
                         size_out_of_range + cycle("4", "1", "16", "0") +
                         goodbye);
  if (measuring_program_memory()) {
    EXPECT_LT(run.peak_memory_kb, memory_bound_kb);
  }
}

}  // namespace
