#include "checkpoint/checkpoint.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "support/printable.h"

namespace {

constexpr std::string_view magic = "hamming-codes checkpoint 1\n";
constexpr std::string_view question_label = "question: ";

// FNV-1a: a short fingerprint of a long list, and each line's checksum.
uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  }
  return hash;
}

std::string hex(uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
  }
  return text;
}

std::string list_print(const std::vector<int32_t>& words) {
  std::string text;
  for (const int32_t w : words) text += std::to_string(w) + ",";
  return hex(fnv1a(text), 16) + "." + std::to_string(words.size());
}

std::string optional_text(const std::optional<int32_t>& value) {
  return value ? std::to_string(*value) : "-";
}

std::string checksum_of(std::string_view body) {
  return hex(fnv1a(body) & 0xffffffff, 8);
}

std::string record_line(const std::string& key, int32_t share,
                        const ShareResult& result) {
  const std::string body = key + " " + std::to_string(share) + " " +
                           std::to_string(result.best_count) + " " +
                           optional_text(result.best_seed) + " " +
                           optional_text(result.first_reaching);
  return body + " " + checksum_of(body) + "\n";
}

std::optional<int32_t> number_of(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A record line (without its line end) read back: its key, share and
// result; nothing when it is damaged.
struct Record {
  std::string key;
  int32_t share;
  ShareResult result;
};

std::optional<Record> record_of(std::string_view line) {
  const std::size_t last_space = line.rfind(' ');
  if (last_space == std::string_view::npos ||
      checksum_of(line.substr(0, last_space)) != line.substr(last_space + 1)) {
    return std::nullopt;
  }
  std::vector<std::string_view> fields;
  for (std::size_t from = 0; from <= last_space;) {
    const std::size_t space = line.find(' ', from);
    fields.push_back(line.substr(from, space - from));
    from = space + 1;
  }
  if (fields.size() != 5) return std::nullopt;
  const auto optional_field =
      [](std::string_view text) -> std::optional<std::optional<int32_t>> {
    if (text == "-") return std::optional<int32_t>{};
    const auto value = number_of(text);
    if (!value) return std::nullopt;
    return value;
  };
  const auto share = number_of(fields[1]);
  const auto count = number_of(fields[2]);
  const auto seed = optional_field(fields[3]);
  const auto reaching = optional_field(fields[4]);
  if (!share || !count || !seed || !reaching) return std::nullopt;
  return Record{std::string(fields[0]), *share, {*count, *seed, *reaching}};
}

// Whether a recorded result could be its share's: its seeds within the
// share, its count within what a code of the space can hold, and a seed
// reaching the goal only where one is sought. A line that passes its
// checksum but not this was written by hand, or for other shares.
bool fits_share(const ShareResult& result, const ShareTask& task,
                const SeedRange& share) {
  const auto inside = [&](const std::optional<int32_t>& seed) {
    return !seed || (*seed >= share.first_seed &&
                     *seed - share.first_seed < share.seed_count);
  };
  const int64_t most = task.aim.member_bound > 0
                           ? task.aim.member_bound
                           : int64_t{1} << task.params.size;
  return result.best_count >= 0 && result.best_count <= most &&
         inside(result.best_seed) && inside(result.first_reaching) &&
         (!result.best_seed || result.best_count > 0) &&
         (!result.first_reaching ||
          (task.aim.goal > 0 && result.best_count >= task.aim.goal));
}

}  // namespace

std::string sweep_key(const ShareTask& task) {
  const SearchParams& p = task.params;
  std::string key = "n";
  key.append(std::to_string(p.size))
      .append(":d")
      .append(std::to_string(p.distance))
      .append(":w")
      .append(optional_text(p.weight))
      .append(":g")
      .append(std::to_string(task.aim.goal))
      .append(":x")
      .append(list_print(p.excluded))
      .append(":s")
      .append(list_print(p.start_words));
  return key;
}

CheckpointDealer::CheckpointDealer(const std::string& path,
                                   const std::string& question,
                                   ShareDealer& inner)
    : path_(path), inner_(inner), last_sync_(std::chrono::steady_clock::now()) {
  try {
    open_alone();
    read_existing(printable(question));
  } catch (...) {
    if (fd_ >= 0) (void)close(fd_);
    throw;
  }
}

void CheckpointDealer::open_alone() {
  const std::string named = "checkpoint " + printable(path_);
  // Without blocking: a FIFO would wait for a writer before it is refused.
  fd_ = open(path_.c_str(),
             O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
             0644);
  if (fd_ < 0) {
    throw CheckpointError("cannot open " + named + ": " + std::strerror(errno));
  }
  struct stat status {};
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    throw CheckpointError(named + " is not a regular file");
  }
  // Two runs on one file would interleave their lines.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    throw CheckpointError(errno == EWOULDBLOCK
                              ? named + " is in use by another run"
                              : "cannot lock " + named + ": " +
                                    std::strerror(errno));
  }
}

CheckpointDealer::~CheckpointDealer() {
  if (fd_ >= 0) {
    (void)fdatasync(fd_);
    (void)close(fd_);
  }
}

void CheckpointDealer::read_existing(const std::string& question) {
  const std::string named = "checkpoint " + printable(path_);
  std::string text;
  for (char block[1 << 16];;) {
    const ssize_t n =
        pread(fd_, block, sizeof block, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      throw CheckpointError("cannot read " + named + ": " +
                            std::strerror(errno));
    }
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  const std::string header =
      std::string(magic).append(question_label).append(question) + "\n";
  // A file cut short in its header (or empty) is begun afresh.
  std::size_t good_end = 0;
  if (text.size() >= header.size() ||
      header.compare(0, text.size(), text) != 0) {
    if (text.compare(0, magic.size(), magic) != 0) {
      throw CheckpointError(named + " is not a checkpoint of hamming-codes");
    }
    const std::size_t question_end = text.find('\n', magic.size());
    std::string_view theirs = std::string_view(text).substr(
        magic.size(), question_end - magic.size());
    if (question_end == std::string::npos ||
        theirs != std::string_view(header).substr(
                      magic.size(), header.size() - magic.size() - 1)) {
      if (theirs.starts_with(question_label)) {
        theirs.remove_prefix(question_label.size());
      }
      throw CheckpointError(named + " answers another question: " +
                            printable(theirs.substr(0, 200)));
    }
    good_end = question_end + 1;
    int64_t line_number = 2;
    while (good_end < text.size()) {
      ++line_number;
      const std::size_t end = text.find('\n', good_end);
      const auto record = end == std::string::npos
                              ? std::nullopt
                              : record_of(std::string_view(text).substr(
                                    good_end, end - good_end));
      const bool last = end == std::string::npos || end + 1 == text.size();
      if (!record) {
        if (last) break;  // torn by a crash: counted again
        throw CheckpointError(named + " is damaged at line " +
                              std::to_string(line_number));
      }
      recorded_[{record->key, record->share}] = {record->result, line_number};
      good_end = end + 1;
    }
  }
  // Every write appends, after what was read whole.
  if (ftruncate(fd_, static_cast<off_t>(good_end)) != 0) {
    throw CheckpointError("cannot write " + named + ": " +
                          std::strerror(errno));
  }
  if (good_end == 0) append(header);
}

void CheckpointDealer::append(const std::string& line) {
  for (std::size_t written = 0; written < line.size();) {
    const ssize_t n = write(fd_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      throw CheckpointError("cannot write checkpoint " + printable(path_) +
                            ": " + std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  // On disk at most a second later: a crash of the machine loses at most
  // that much, and syncing every line would cost more than the counting.
  const auto now = std::chrono::steady_clock::now();
  if (now - last_sync_ >= std::chrono::seconds(1)) {
    (void)fdatasync(fd_);
    last_sync_ = now;
  }
}

void CheckpointDealer::deal(const ShareTask& task,
                            const std::vector<SeedRange>& shares,
                            const std::vector<int32_t>& wanted,
                            const CountShare& count_here, const ShareDone& done,
                            const SweepProgress& progress) {
  const std::string key = sweep_key(task);
  std::vector<int32_t> left;
  for (const int32_t share : wanted) {
    const auto found = recorded_.find({key, share});
    if (found != recorded_.end()) {
      const auto& [result, line_number] = found->second;
      if (!fits_share(result, task, shares[static_cast<std::size_t>(share)])) {
        throw CheckpointError("checkpoint " + printable(path_) +
                              " is damaged at line " +
                              std::to_string(line_number));
      }
      done(share, result);
    } else {
      left.push_back(share);
    }
  }
  if (left.empty()) return;
  const double done_share = 1.0 - static_cast<double>(left.size()) /
                                      static_cast<double>(wanted.size());
  const SweepProgress left_progress =
      part_of(progress, done_share, 1 - done_share);
  inner_.deal(
      task, shares, left, count_here,
      [&](int32_t share, const ShareResult& result) {
        append(record_line(key, share, result));
        recorded_[{key, share}] = {result, 0};
        done(share, result);
      },
      left_progress);
}
