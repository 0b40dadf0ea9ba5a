#include "checkpoint/checkpoint.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/alphabet_search.h"
#include "engine/sweep.h"
#include "engine_settings.h"

namespace {

// Counts the shares here, in order, and notes which; with a limit, stops
// after that many as a crash would.
class NotingDealer : public ShareDealer {
 public:
  explicit NotingDealer(std::size_t limit = SIZE_MAX) : limit_(limit) {}

  void deal(const ShareTask& /*task*/, const std::vector<SeedRange>& /*shares*/,
            const std::vector<int32_t>& wanted, const CountShare& count_here,
            const ShareDone& done, const SweepProgress& /*progress*/) override {
    for (const int32_t share : wanted) {
      if (counted.size() == limit_) throw Stopped();
      done(share, count_here(share, {}));
      counted.push_back(share);
    }
  }

  struct Stopped {};
  std::vector<int32_t> counted;

 private:
  std::size_t limit_;
};

class Checkpoint : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  // The best of the sweep, its shares recorded in the file for `question`
  // and counted by `inner`.
  BestCode run(ShareDealer& inner, const std::string& question = "17 9") {
    CheckpointDealer recorded(path_, question, inner);
    Engine engine = best_engine();
    engine.dealer = &recorded;
    return summarize_sweep(space_, engine, {}).best;
  }

  std::vector<std::string> lines() const {
    std::ifstream file(path_);
    std::vector<std::string> all;
    for (std::string line; std::getline(file, line);) all.push_back(line);
    return all;
  }

  void write(const std::vector<std::string>& lines, const std::string& tail) {
    std::ofstream file(path_, std::ios::trunc);
    for (const std::string& line : lines) file << line << '\n';
    file << tail;
  }

  // One file per test: ctest runs them at once.
  std::string path_ =
      ::testing::TempDir() + "checkpoint_" +
      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  SearchSpace space_{{17, 9}};
  BestCode whole_ = sweep_all_seeds(space_, best_engine()).best;
};

TEST_F(Checkpoint, AStoppedRunResumesWithTheSharesLeftToTheSameAnswer) {
  const std::size_t shares = sweep_shares(space_.params()).size();
  ASSERT_GE(shares, 3u);
  NotingDealer crashing(2);
  EXPECT_THROW(run(crashing), NotingDealer::Stopped);
  EXPECT_EQ(lines().size(), 2 + 2u);  // the header, two shares
  NotingDealer resumed;
  const BestCode best = run(resumed);
  EXPECT_EQ(best.member_count, whole_.member_count);
  EXPECT_EQ(best.seed, whole_.seed);
  EXPECT_EQ(resumed.counted.size(), shares - 2);
  EXPECT_EQ(resumed.counted.front(), 2);
  // Everything recorded: nothing is counted again.
  NotingDealer again;
  EXPECT_EQ(run(again).seed, whole_.seed);
  EXPECT_TRUE(again.counted.empty());
}

// A sweep over an alphabet, its shares dealt through the checkpoint,
// stopped and resumed: the best and the first seed reaching a goal are
// those of every seed's count.
TEST_F(Checkpoint, AnAlphabetsSweepResumesToTheSameAnswer) {
  const AlphabetSpace space({3, 7, 3});
  const SeedSweep whole = alphabet_seed_sweep(space, best_engine());
  const int32_t goal = whole.best.member_count - 1;
  const auto reaching =
      std::find_if(whole.counts.begin(), whole.counts.end(),
                   [goal](int32_t count) { return count >= goal; });
  const auto sweep = [&](ShareDealer& inner) {
    CheckpointDealer recorded(path_, "7 3 --alphabet 012", inner);
    Engine engine = best_engine();
    engine.dealer = &recorded;
    return alphabet_sweep_summary(space, engine, {.goal = goal});
  };
  const std::size_t shares = alphabet_sweep_shares(space).size();
  ASSERT_GE(shares, 3u);
  NotingDealer crashing(2);
  EXPECT_THROW(sweep(crashing), NotingDealer::Stopped);
  NotingDealer resumed;
  const SweepSummary summary = sweep(resumed);
  EXPECT_EQ(resumed.counted.size(), shares - 2);
  EXPECT_EQ(summary.best.member_count, whole.best.member_count);
  EXPECT_EQ(summary.best.seed, whole.best.seed);
  EXPECT_EQ(summary.first_reaching,
            static_cast<int32_t>(reaching - whole.counts.begin()));
}

// A crash while a line is written leaves it torn: without its end, or cut
// so that its checksum fails. That share is counted again.
TEST_F(Checkpoint, ATornLastLineIsCountedAgain) {
  NotingDealer first(2);
  EXPECT_THROW(run(first), NotingDealer::Stopped);
  std::vector<std::string> recorded = lines();
  const std::string last = recorded.back();
  recorded.pop_back();
  for (const std::string& torn :
       {last.substr(0, last.size() / 2), last.substr(0, last.size() - 1),
        last.substr(0, last.size() - 1) + "\n"}) {
    write(recorded, torn);
    NotingDealer resumed;
    EXPECT_EQ(run(resumed).seed, whole_.seed) << torn;
    ASSERT_FALSE(resumed.counted.empty());
    EXPECT_EQ(resumed.counted.front(), 1) << torn;
  }
}

// An empty file, or one cut inside its header, is begun afresh.
TEST_F(Checkpoint, AFileCutInItsHeaderIsBegunAfresh) {
  for (const std::string& start : {std::string(), std::string("hamming-co")}) {
    write({}, start);
    NotingDealer fresh;
    EXPECT_EQ(run(fresh).member_count, whole_.member_count);
    EXPECT_EQ(fresh.counted.size(), sweep_shares(space_.params()).size());
    EXPECT_EQ(lines().at(1), "question: 17 9");
  }
}

TEST_F(Checkpoint, RefusesAFileItCannotTrust) {
  NotingDealer first(3);
  EXPECT_THROW(run(first), NotingDealer::Stopped);
  const std::vector<std::string> recorded = lines();
  const auto refusal = [this](const std::string& question = "17 9") {
    NotingDealer inner;
    try {
      run(inner, question);
    } catch (const CheckpointError& e) {
      EXPECT_TRUE(inner.counted.empty());
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  const std::string named = "checkpoint " + path_;
  EXPECT_EQ(refusal("17 6"), named + " answers another question: 17 9");
  // A damaged line before the last cannot be a crash's doing.
  std::vector<std::string> damaged = recorded;
  damaged[2][damaged[2].size() / 2] ^= 1;
  write(damaged, "");
  EXPECT_EQ(refusal(), named + " is damaged at line 3");
  write({"some other file", "with lines"}, "");
  EXPECT_EQ(refusal(), named + " is not a checkpoint of hamming-codes");
  EXPECT_EQ(lines().at(0), "some other file");  // left as it was
}

// The checksum of a line's body, as the file writes it: FNV-1a, its low 32
// bits in hex.
std::string checksum_of(const std::string& body) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const char c : body) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  }
  char text[9];
  (void)std::snprintf(text, sizeof text, "%08llx",
                      static_cast<unsigned long long>(hash & 0xffffffff));
  return text;
}

// A line edited by hand, its checksum made anew, is refused where its
// result cannot be its share's: a seed outside the share, a count past
// what a code of the space can hold, a seed without a count.
TEST_F(Checkpoint, RefusesALineItsShareCouldNotHaveWritten) {
  NotingDealer first(2);
  EXPECT_THROW(run(first), NotingDealer::Stopped);
  const std::vector<std::string> recorded = lines();
  // "KEY SHARE COUNT SEED REACHING CHECKSUM": share 1's line, forged.
  const std::string key = recorded[3].substr(0, recorded[3].find(' '));
  const std::vector<SeedRange> shares = sweep_shares(space_.params());
  const std::string past_share =
      std::to_string(shares[1].first_seed + shares[1].seed_count);
  for (const std::string& result :
       {"10 " + past_share + " -", std::string("10 5 -"),
        "200000 " + std::to_string(shares[1].first_seed) + " -",
        std::string("0 ") + std::to_string(shares[1].first_seed) + " -"}) {
    std::vector<std::string> forged = recorded;
    std::string body = key;
    body.append(" 1 ").append(result);
    forged[3] = body + " " + checksum_of(body);
    write(forged, "");
    NotingDealer inner;
    try {
      run(inner);
      ADD_FAILURE() << "accepted " << result;
    } catch (const CheckpointError& e) {
      EXPECT_EQ(std::string(e.what()),
                "checkpoint " + path_ + " is damaged at line 4")
          << result;
    }
  }
}

// One run at a time: a second one on a file in use is refused at once,
// and what the first wrote stays whole.
TEST_F(Checkpoint, ASecondRunOnAFileInUseIsRefused) {
  NotingDealer inner;
  CheckpointDealer holding(path_, "17 9", inner);
  NotingDealer other;
  try {
    CheckpointDealer second(path_, "17 9", other);
    ADD_FAILURE() << "a second run was let in";
  } catch (const CheckpointError& e) {
    EXPECT_EQ(std::string(e.what()),
              "checkpoint " + path_ + " is in use by another run");
  }
  EXPECT_EQ(lines().size(), 2u);  // the header, once
}

// Only a regular file keeps a checkpoint: a directory, a device or a FIFO
// is refused at once, without reading or waiting on it.
TEST_F(Checkpoint, RefusesWhatIsNotARegularFile) {
  const std::string fifo = path_ + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, message] :
       std::vector<std::pair<std::string, std::string>>{
           {::testing::TempDir(), "cannot open checkpoint " +
                                      ::testing::TempDir() +
                                      ": Is a directory"},
           {"/dev/zero", "checkpoint /dev/zero is not a regular file"},
           {fifo, "checkpoint " + fifo + " is not a regular file"}}) {
    NotingDealer inner;
    try {
      CheckpointDealer refused(path, "17 9", inner);
      ADD_FAILURE() << "accepted " << path;
    } catch (const CheckpointError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  std::filesystem::remove(fifo);
}

}  // namespace
