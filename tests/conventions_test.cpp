// What people expect of a Unix tool, end to end: both programs' help and
// version, their conduct when memory runs short, progress on a terminal, and
// the benchmark's own command line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

#include <string>
#include <vector>

#include "dialog_texts.h"
#include "run_program.h"

namespace {

constexpr std::size_t megabyte = std::size_t{1} << 20;

TEST(Assistant, HelpAndVersionAnswerAloneOtherArgumentsAreIgnored) {
  ProgramOptions help;
  help.args = {"--help"};
  const ProgramRun help_run = run_program(HAMMING_ASSISTANT, help);
  EXPECT_EQ(help_run.exit_status, 0);
  EXPECT_EQ(help_run.out.rfind("Usage: hamming-assistant", 0), 0u);
  ProgramOptions version;
  version.args = {"--version"};
  const ProgramRun version_run = run_program(HAMMING_ASSISTANT, version);
  EXPECT_EQ(version_run.exit_status, 0);
  EXPECT_EQ(version_run.out, "hamming-assistant 1.0.0\n");
  ProgramOptions other;
  other.args = {"--verbose", "x"};
  other.input = "3 2\n";
  const ProgramRun other_run = run_program(HAMMING_ASSISTANT, other);
  EXPECT_EQ(other_run.exit_status, 0);
  EXPECT_EQ(other_run.out, banner + cycle("3", "2", "4", "0") + goodbye);
}

// The least address space in which `program` still answers a small
// question, to within a megabyte.
std::size_t least_working_memory(const std::string& program,
                                 const ProgramOptions& small) {
  std::size_t fails = 0;
  std::size_t works = 512 * megabyte;
  while (works - fails > megabyte) {
    ProgramOptions options = small;
    options.memory_limit_bytes = (fails + works) / 2;
    const ProgramRun run = run_program(program, options);
    (run.exit_status == 0 ? works : fails) = options.memory_limit_bytes;
  }
  return works;
}

// Just enough memory to start is not enough for the largest search: the
// dialog says so and asks again; the command says so and stops.
TEST(ShortOfMemory, SearchesThatCannotHaveTheirMemoryAreReported) {
  if (!measuring_program_memory()) GTEST_SKIP() << "no address-space limit";
  ProgramOptions dialog;
  dialog.input = "3 2\n";
  // (With room for what the allocator keeps of a search that failed.)
  dialog.memory_limit_bytes =
      least_working_memory(HAMMING_ASSISTANT, dialog) + 2 * megabyte;
  dialog.input = "16 5\n3 2\n";
  const ProgramRun run = run_program(HAMMING_ASSISTANT, dialog);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "hamming-assistant: not enough memory for size 16, distance 5\n");
  EXPECT_EQ(run.out, banner + ask_size + ask_distance +
                         cycle("3", "2", "4", "0") + goodbye);

  ProgramOptions codes;
  codes.args = {"3", "2"};
  codes.memory_limit_bytes = least_working_memory(HAMMING_CODES, codes);
  codes.args = {"16", "5"};
  const ProgramRun codes_run = run_program(HAMMING_CODES, codes);
  EXPECT_EQ(codes_run.exit_status, 1);
  EXPECT_EQ(codes_run.out, "");
  EXPECT_EQ(codes_run.err, "hamming-codes: not enough memory\n");
}

// Workers that cannot start leave their share to the others.
TEST(ShortOfMemory, ThreadsThatCannotStartLeaveTheSameAnswer) {
  if (!measuring_program_memory()) GTEST_SKIP() << "no address-space limit";
  ProgramOptions options;
  options.input = "3 2\n";
  // Each thread reserves megabytes of stack: most of 200 cannot start.
  options.memory_limit_bytes =
      least_working_memory(HAMMING_ASSISTANT, options) + 64 * megabyte;
  options.environment = {{"HAMMING_THREADS", "200"}};
  options.input = "16 5\n16 9\n";
  const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, banner + cycle("16", "5", "256", "0") +
                         cycle("16", "9", "6", "16384") + goodbye);
}

// The progress updates on a terminal: what each rewrite of the line shows.
std::vector<std::string> progress_updates(const std::string& err) {
  const std::string erase = "\x1b[K";
  std::vector<std::string> updates;
  for (std::size_t start = 0; start < err.size();) {
    EXPECT_EQ(err[start], '\r');
    const std::size_t end = err.find(erase, start);
    if (end == std::string::npos) break;
    updates.push_back(err.substr(start + 1, end - start - 1));
    start = end + erase.size();
  }
  return updates;
}

// On a narrow terminal the progress stays one line: never as wide as the
// terminal, rewritten in place, erased at the end.
TEST(Progress, StaysOneLineOnANarrowTerminal) {
  ProgramOptions options;
  options.args = {"--table", "10-12", "2-8", "--format", "csv"};
  options.stderr_terminal_columns = 24;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err.find('\n'), std::string::npos);
  const std::vector<std::string> updates = progress_updates(run.err);
  EXPECT_GE(updates.size(), 3u * 7u + 1u);  // each cell, then the erasure
  for (const std::string& update : updates) EXPECT_LE(update.size(), 23u);
  EXPECT_EQ(updates.front(), "size 10, distance 2 (1 ");
  EXPECT_EQ(updates.back(), "");
}

// A long search tells the share done as it goes.
TEST(Progress, LongSearchesTellTheShareDone) {
  ProgramOptions options;
  options.args = {"17", "5", "--format", "json"};
  options.stderr_terminal_columns = 80;
  // (One worker: with all of a many-core machine's the search ends before
  // its first update.)
  options.environment = {{"HAMMING_THREADS", "1"}};
  // Seconds here; minutes under an emulator, which is no failure.
  options.time_limit_seconds = 900;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 0);
  const std::vector<std::string> updates = progress_updates(run.err);
  ASSERT_GE(updates.size(), 3u);
  EXPECT_EQ(updates.front(), "size 17, distance 5");
  EXPECT_EQ(updates[1].rfind("size 17, distance 5: ", 0), 0u) << updates[1];
  EXPECT_NE(updates[1].find('%'), std::string::npos) << updates[1];
  EXPECT_EQ(updates.back(), "");
}

// Ctrl-C during a search erases the progress line before the program ends
// as the signal asks.
TEST(Progress, CtrlCErasesTheLine) {
  ProgramOptions options;
  options.args = {"18", "5"};
  options.stderr_terminal_columns = 80;
  options.interrupt_when_err_holds = "%\x1b[K";  // an update written whole
  options.time_limit_seconds = 900;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.end_signal, SIGINT);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> updates = progress_updates(run.err);
  ASSERT_GE(updates.size(), 2u);
  EXPECT_EQ(updates.back(), "");
  EXPECT_EQ(run.err.substr(run.err.size() - 4), "\r\x1b[K");
}

// A long search over an alphabet tells its share done too, and Ctrl-C ends
// it, the line erased.
TEST(Progress, AlphabetSearchesTellTheShareDoneAndStopOnCtrlC) {
  ProgramOptions options;
  options.args = {"10", "4", "--alphabet", "ACGT", "--reverse-complement"};
  options.stderr_terminal_columns = 80;
  options.interrupt_when_err_holds = "%\x1b[K";
  options.time_limit_seconds = 900;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.end_signal, SIGINT);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> updates = progress_updates(run.err);
  ASSERT_GE(updates.size(), 2u);
  EXPECT_EQ(updates.front(), "size 10, distance 4");
  EXPECT_EQ(updates.back(), "");
}

// A long check tells its share done as it goes, and Ctrl-C ends it at once,
// the line erased.
TEST(Progress, LongChecksTellTheShareDone) {
  std::string words;
  uint64_t word = 0x9e3779b97f4a7c15;
  for (int i = 0; i < 200000; ++i) {
    word ^= word << 13;
    word ^= word >> 7;
    word ^= word << 17;
    words += std::to_string(word) + "\n";
  }
  ProgramOptions options;
  options.args = {"--check", "-", "--read", "number"};
  options.input = words;
  options.stderr_terminal_columns = 80;
  options.environment = {{"HAMMING_THREADS", "1"}};  // (as above)
  options.interrupt_when_err_holds = "%\x1b[K";
  options.time_limit_seconds = 900;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.end_signal, SIGINT);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> updates = progress_updates(run.err);
  ASSERT_GE(updates.size(), 3u);
  EXPECT_EQ(updates.front(), "checking 200000 words");
  EXPECT_EQ(updates[1].rfind("checking 200000 words: ", 0), 0u) << updates[1];
  EXPECT_EQ(updates.back(), "");
}

// --help and --version answer whatever the engine settings are.
TEST(Settings, HelpAndVersionAnswerDespiteBadSettings) {
  for (const char* arg : {"--help", "--version"}) {
    ProgramOptions options;
    options.args = {arg};
    options.environment = {{"HAMMING_ISA", "bogus"}, {"HAMMING_THREADS", "0"}};
    const ProgramRun run = run_program(HAMMING_CODES, options);
    EXPECT_EQ(run.exit_status, 0) << arg;
    EXPECT_EQ(run.err, "") << arg;
    EXPECT_NE(run.out, "") << arg;
  }
}

TEST(SweepBench, RefusesSizesItCannotTime) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"25"},
                                               {"25", "3"},
                                               {"-1"},
                                               {"x"},
                                               {"16", "5", "fast"},
                                               {"answers", "25"},
                                               {"answers", "16", "5"}}) {
    ProgramOptions options;
    options.args = args;
    const ProgramRun run = run_program(SWEEP_BENCH, options);
    EXPECT_EQ(run.exit_status, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err.rfind("sweep-bench: ", 0), 0u) << args[0];
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args[0];
  }
}

// Every path answers each distance alike, or the exit status says not.
TEST(SweepBench, TimesTheDialogsAnswersOnEveryPath) {
  ProgramOptions options;
  options.args = {"answers", "10"};
  const ProgramRun run = run_program(SWEEP_BENCH, options);
  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("answers, size 10, ", 0), 0u) << run.out;
  // Distance 5: 12 members, from seed 256 on.
  EXPECT_NE(run.out.find("       5  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("     12    256\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("   total"), std::string::npos) << run.out;
}

}  // namespace
