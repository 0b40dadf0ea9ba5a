/*
 * Runs a program as a child process with prepared input, environment and limits, and collects its
 * output, how it ended and its peak memory. run_program opens the pipes, or a terminal for stderr,
 * and forks; the child goes on in exec_child, which does not return. In the parent, one thread
 * feeds stdin while the main loop polls both outputs, so a program that writes before it has read
 * all its input does not stall. Once both outputs close, or a limit kills the child, it is reaped
 * and the feeder joined.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#ifndef HAMMING_TEST_LAUNCHER
#define HAMMING_TEST_LAUNCHER ""
#endif

namespace {

// The emulator command of a cross build, a ';'-separated CMake list.
std::vector<std::string> launcher_words() {
  std::vector<std::string> words;
  const std::string list = HAMMING_TEST_LAUNCHER;
  std::size_t start = 0;
  while (start < list.size()) {
    // After the last separator find returns npos, which min turns into the end of the list, so the
    // last word is kept. Empty words are skipped: "a;;b" gives a and b.
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (end > start) words.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A pseudo-terminal of the given width: ends[0] reads what is written to
// ends[1], which is the terminal itself.
bool open_terminal(int columns, int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The terminal's other end can be opened only after grantpt and unlockpt have succeeded.
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0) {
    return false;
  }
  const char* name = ptsname(ends[0]);
  if (name == nullptr) return false;
  ends[1] = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ends[1] < 0) return false;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  return ioctl(ends[1], TIOCSWINSZ, &size) == 0;
}

// Leaves through _exit so that the forked copy does not run the test process's exit handlers or
// flush its buffers. Status 126 means the setup failed, 127 that execv did.
[[noreturn]] void exec_child(const std::string& executable,
                             const ProgramOptions& options, int in_fd,
                             int out_fd, int err_fd) {
  if (!options.stdout_path.empty()) {
    out_fd = open(options.stdout_path.c_str(), O_WRONLY);
    if (out_fd < 0) _exit(126);
  }
  if (!options.stdin_path.empty()) {
    in_fd = open(options.stdin_path.c_str(), O_RDONLY);
    if (in_fd < 0) _exit(126);
  }
  // The copies made by dup2 lack the close-on-exec flag, so they survive execv while the original
  // pipe ends close.
  dup2(in_fd, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  if (options.close_stdin) close(0);
  if (options.memory_limit_bytes > 0) {
    const rlimit limit{options.memory_limit_bytes, options.memory_limit_bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  for (const auto& [name, value] : options.environment) {
    if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(126);
  }
  std::vector<std::string> words;
  if (!options.host_tool) words = launcher_words();
  words.push_back(executable);
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // argv points into the strings of words, so words must not change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// A single write may take only part of the text, so this goes on from where the last one stopped.
// False means that the reader is gone or the write failed.
bool write_all(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Feeds the input through the pipe; stops early if the child closes it.
void feed(int fd, const ProgramOptions& options) {
  bool open = write_all(fd, options.input);
  for (const InputPart& part : options.more_input) {
    // Write repeated text in blocks of about 1 MB.
    std::string block;
    // For a 10-byte text this is 1048576 / 10 = 104857 copies; a text above 1 MB goes one copy at
    // a time. The inner max avoids dividing by zero for an empty text.
    const std::size_t per_block = std::max<std::size_t>(
        1, (1u << 20) / std::max<std::size_t>(1, part.text.size()));
    for (std::size_t i = 0; i < std::min(per_block, part.repeat); ++i)
      block += part.text;
    // The last block is cut to the copies still due: with 4 per block and 10 repeats, the writes
    // hold 4, 4 and 2 copies.
    for (std::size_t done = 0; open && done < part.repeat; done += per_block) {
      open = part.repeat - done >= per_block
                 ? write_all(fd, block)
                 : write_all(fd, block.substr(0, (part.repeat - done) *
                                                     part.text.size()));
    }
  }
  close(fd);
}

}  // namespace

ProgramRun run_program(const std::string& executable,
                       const ProgramOptions& options) {
  // A child that stops reading must not kill the test with SIGPIPE.
  (void)signal(SIGPIPE, SIG_IGN);
  int in_pipe[2];
  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec keeps the program from inheriting the write end of its own stdin, which would
  // keep it from ever seeing the end of its input.
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      (options.stderr_terminal_columns > 0
           ? !open_terminal(options.stderr_terminal_columns, err_pipe)
           : pipe2(err_pipe, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0)
    exec_child(executable, options, in_pipe[0], out_pipe[1], err_pipe[1]);
  // The parent must drop the child's ends: an open write end here would keep the outputs from ever
  // reporting their end.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  std::thread feeder(feed, in_pipe[1], std::cref(options));

  ProgramRun run;
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration<double>(options.time_limit_seconds);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_pipes = 2;
  bool interrupted = false;
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Too much output is reported as timed_out as well, not only a missed deadline.
    if (left.count() <= 0 ||
        run.out.size() + run.err.size() > options.output_limit_bytes) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
        // The whole of stderr is searched each time because the text may arrive split over two
        // reads. The signal is sent once.
        if (!interrupted && !options.interrupt_when_err_holds.empty() &&
            run.err.find(options.interrupt_when_err_holds) !=
                std::string::npos) {
          kill(pid, SIGINT);
          interrupted = true;
        }
      } else {
        // Zero is the end of a pipe, while a terminal reports its closed end as a read error; both
        // finish the stream. poll ignores a negative descriptor.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  rusage usage{};
  // Waiting comes before the join: once the child is gone, a feeder blocked on a full pipe gets a
  // write error and ends. wait4 also returns this child's own memory use.
  wait4(pid, &status, 0, &usage);
  feeder.join();
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.end_signal = WTERMSIG(status);
  run.peak_memory_kb = usage.ru_maxrss;
  return run;
}

// False under AddressSanitizer, which GCC announces by macro and Clang through __has_feature, and
// whenever a launcher runs the program.
bool running_natively() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#endif
#endif
  return launcher_words().empty();
}

bool measuring_program_memory() { return running_natively(); }
