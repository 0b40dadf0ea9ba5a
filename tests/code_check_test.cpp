#include "library/checks/code_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/console_dialog.h"
#include "engine/near_pairs.h"
#include "engine/pair_scan.h"
#include "engine/sweep.h"
#include "engine_settings.h"
#include "library/bounds/known_codes.h"
#include "library/checks/word_list.h"

namespace {

// The pair scan written as plainly as possible.
PairStats plain_pair_scan(const std::vector<uint64_t>& words,
                          int32_t close_below, std::size_t close_limit) {
  PairStats stats;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const int distance = std::popcount(words[i] ^ words[j]);
      ++stats.histogram[static_cast<std::size_t>(distance)];
      const WordPair pair{static_cast<int64_t>(i), static_cast<int64_t>(j),
                          distance};
      if (!stats.closest || distance < stats.closest->distance) {
        stats.closest = pair;
      }
      if (distance < close_below && stats.close.size() < close_limit) {
        stats.close.push_back(pair);
      }
    }
  }
  return stats;
}

bool operator==(const WordPair& a, const WordPair& b) {
  return a.first == b.first && a.second == b.second && a.distance == b.distance;
}

// Lists of every length class the scan splits differently, with words
// narrow enough to repeat and collide, on every path and worker count.
TEST(ScanPairs, MatchesThePlainPairwiseScan) {
  std::mt19937_64 random(7);
  for (const std::size_t count : {1u, 2u, 3u, 5u, 64u, 257u, 1000u}) {
    for (const int bits : {1, 6, 20, 64}) {
      std::vector<uint64_t> words(count);
      for (uint64_t& word : words) {
        word = bits == 64 ? random() : random() & ((uint64_t{1} << bits) - 1);
      }
      const int32_t close_below = static_cast<int32_t>(random() % 12);
      const PairStats plain = plain_pair_scan(words, close_below, 20);
      for (const Engine& engine : every_engine()) {
        SCOPED_TRACE(std::to_string(count) + " words of " +
                     std::to_string(bits) + " bits, " + name_of(engine));
        const PairStats fast = scan_pairs(words, close_below, 20, engine);
        ASSERT_EQ(fast.histogram, plain.histogram);
        ASSERT_EQ(fast.closest.has_value(), plain.closest.has_value());
        if (plain.closest) {
          EXPECT_TRUE(*fast.closest == *plain.closest);
        }
        ASSERT_EQ(fast.close.size(), plain.close.size());
        for (std::size_t k = 0; k < plain.close.size(); ++k) {
          EXPECT_TRUE(fast.close[k] == plain.close[k]) << k;
        }
      }
    }
  }
}

// The counted histogram and the pairs of the first rows, on lists of
// every density (from a few words to many more than the space holds), are
// those of the plain scan.
TEST(ScanPairs, CountingAndFirstRowsMatchThePlainScan) {
  std::mt19937_64 random(11);
  for (const int32_t bits : {1, 3, 8, 12}) {
    for (const std::size_t count : {2u, 7u, 100u, 2000u}) {
      std::vector<uint64_t> words(count);
      for (uint64_t& word : words)
        word = random() & ((uint64_t{1} << bits) - 1);
      const int32_t close_below = static_cast<int32_t>(random() % (bits + 2));
      const PairStats plain = plain_pair_scan(words, close_below, 20);
      SCOPED_TRACE(std::to_string(count) + " words of " + std::to_string(bits) +
                   " bits");
      ASSERT_EQ(pair_histogram_by_counts(words, bits), plain.histogram);
      std::size_t too_close = 0;
      for (int32_t d = 0; d < close_below; ++d) too_close += plain.histogram[d];
      for (const Engine& engine : every_engine()) {
        const PairStats first = scan_pairs_until(
            words, close_below, 20, engine, [&](const PairStats& found) {
              return found.closest &&
                     found.closest->distance == plain.closest->distance &&
                     found.close.size() >= std::min<std::size_t>(too_close, 20);
            });
        ASSERT_TRUE(first.closest);
        EXPECT_TRUE(*first.closest == *plain.closest) << name_of(engine);
        ASSERT_EQ(first.close.size(), plain.close.size()) << name_of(engine);
        for (std::size_t k = 0; k < plain.close.size(); ++k) {
          EXPECT_TRUE(first.close[k] == plain.close[k]) << k;
        }
      }
      // A check takes whichever way is less work: the same facts.
      WordList list;
      for (std::size_t i = 0; i < words.size(); ++i) {
        list.add(words[i], static_cast<int64_t>(i) + 1);
      }
      list.size = bits;
      const CodeCheck check = check_code(list, close_below, best_engine());
      EXPECT_EQ(check.pairs.histogram, plain.histogram);
      EXPECT_TRUE(*check.pairs.closest == *plain.closest);
      EXPECT_EQ(check.pairs.close.size(), plain.close.size());
    }
  }
}

// Near pairs found by blocks are those of the plain scan, as far as they
// are counted: random words with near copies and repeats planted, and words
// crowded into a small ball, where the blocks may leave the work to a scan.
TEST(NearPairs, MatchThePlainScanAsFarAsTheyCount) {
  std::mt19937_64 random(5);
  for (const int32_t bits : {23, 33, 64}) {
    for (const std::size_t count : {300u, 3000u}) {
      for (const bool crowded : {false, true}) {
        const uint64_t mask =
            bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        std::vector<uint64_t> words(count);
        for (uint64_t& word : words) {
          word = crowded ? (mask & 0x5A5A5A5A5A5A5A5AU) ^ (random() & 0x3FF)
                         : random() & mask;
        }
        for (std::size_t k = 0; k < count / 10; ++k) {
          const uint64_t near = words[random() % count];
          uint64_t flips = 0;
          for (uint64_t f = random() % 5; f > 0; --f) {
            flips |= uint64_t{1} << (random() % static_cast<uint64_t>(bits));
          }
          words[random() % count] = near ^ flips;
        }
        words.back() = words.front();
        for (const int32_t close_below : {0, 1, 3, 6}) {
          SCOPED_TRACE(std::to_string(count) + " words of " +
                       std::to_string(bits) + " bits" +
                       (crowded ? ", crowded" : "") + ", nearer than " +
                       std::to_string(close_below));
          const PairStats plain = plain_pair_scan(words, close_below, 20);
          for (const int workers : {1, 2, 3}) {
            const std::optional<PairStats> near = near_pairs(
                words, bits, close_below, 20, Engine{Isa::baseline, workers});
            if (!crowded && count > 300 && close_below <= 3) {
              ASSERT_TRUE(near);
            }
            if (!near) continue;
            ASSERT_GE(near->counted_below, close_below);
            ASSERT_LT(plain.closest->distance, near->counted_below);
            for (int32_t d = 0; d < near->counted_below; ++d) {
              ASSERT_EQ(near->histogram[static_cast<std::size_t>(d)],
                        plain.histogram[static_cast<std::size_t>(d)])
                  << d;
            }
            EXPECT_TRUE(*near->closest == *plain.closest);
            ASSERT_EQ(near->close.size(), plain.close.size());
            for (std::size_t k = 0; k < plain.close.size(); ++k) {
              EXPECT_TRUE(near->close[k] == plain.close[k]) << k;
            }
          }
        }
      }
    }
  }
}

WordList read_text(const std::string& text,
                   std::optional<int32_t> size = std::nullopt,
                   WordReading reading = WordReading::by_look) {
  std::istringstream in(text);
  return read_word_list(in, "codes.txt", size, reading);
}

std::string error_of(const std::string& text,
                     std::optional<int32_t> size = std::nullopt,
                     WordReading reading = WordReading::by_look) {
  try {
    read_text(text, size, reading);
  } catch (const WordListError& e) {
    return e.what();
  }
  return "read";
}

TEST(WordLists, ReadBinaryStringsAndNumbers) {
  const WordList binary = read_text("# states\n0011\n\n  1100  # idle\r\n");
  EXPECT_EQ(binary.words, (std::vector<uint64_t>{3, 12}));
  EXPECT_EQ(binary.line_of(0), 2);
  EXPECT_EQ(binary.line_of(1), 4);
  EXPECT_EQ(binary.size, 4);
  const WordList numbers = read_text("7\n0x1f\n0b101\n");
  EXPECT_EQ(numbers.words, (std::vector<uint64_t>{7, 31, 5}));
  EXPECT_EQ(numbers.size, 5);  // the fewest bits that hold 31
  EXPECT_EQ(read_text("7\n9\n", 8).size, 8);
  EXPECT_EQ(read_text("101\n", 3).words, (std::vector<uint64_t>{5}));
  EXPECT_EQ(read_text("18446744073709551615\n").size, 64);
  EXPECT_EQ(read_text(std::string(64, '1') + "\n").words.front(), ~uint64_t{0});
}

// A list is read as it looks, or as asked; never guessed: 0s and 1s and
// other numbers in one list are refused unless the reading is given.
TEST(WordLists, ReadAsTheyLookOrAsAsked) {
  struct Case {
    std::string text;
    std::optional<int32_t> size;
    WordReading reading;
    std::vector<uint64_t> words;
    int32_t list_size;
  };
  const std::vector<Case> cases = {
      // Shorter 0s and 1s take leading zeros to the size.
      {"0101\n11\n", 8, WordReading::by_look, {5, 3}, 8},
      {"10\n11\n", 6, WordReading::by_look, {2, 3}, 6},
      // "0" and "1" read alike either way and decide nothing.
      {"0\n7\n25\n", std::nullopt, WordReading::by_look, {0, 7, 25}, 5},
      {"1\n0\n", std::nullopt, WordReading::by_look, {1, 0}, 1},
      {"000\n011\n101\n", std::nullopt, WordReading::by_look, {0, 3, 5}, 3},
      // As asked.
      {"000\n011\n101\n7\n",
       std::nullopt,
       WordReading::number,
       {0, 11, 101, 7},
       7},
      {"0101\n11\n", 8, WordReading::number, {101, 11}, 8},
      {"0101\n11\n", 4, WordReading::binary, {5, 3}, 4},
      // A byte-order mark, and a comment of any length.
      {"\xef\xbb\xbf"
       "01\n# " +
           std::string(10000, 'x') + "\n10\n",
       std::nullopt,
       WordReading::by_look,
       {1, 2},
       2},
  };
  for (const Case& c : cases) {
    const WordList list = read_text(c.text, c.size, c.reading);
    EXPECT_EQ(list.words, c.words) << c.text.substr(0, 20);
    EXPECT_EQ(list.size, c.list_size) << c.text.substr(0, 20);
  }
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"000\n011\n101\n110\n7\n",
       "codes.txt: line 1 ('000') is 0s and 1s, line 5 ('7') a number: say "
       "how to read the list, binary or number"},
      {"12\n0\n10\n",
       "codes.txt: line 3 ('10') is 0s and 1s, line 1 ('12') a number: say "
       "how to read the list, binary or number"},
      {std::string("1\0"
                   "2\n",
                   4),
       "codes.txt:1: not a word: '1\\x002' (0s and 1s, a decimal number, 0x "
       "or 0b)"},
  };
  for (const auto& [text, message] : refused) {
    EXPECT_EQ(error_of(text), message);
  }
  EXPECT_EQ(error_of("0101\n011011\n", 4),
            "codes.txt:2: '011011' has 6 binary digits, more than the size 4");
  EXPECT_EQ(error_of("0101\n7\n", std::nullopt, WordReading::binary),
            "codes.txt:2: not a word of 0s and 1s: '7'");
}

TEST(WordLists, RefuseWhatIsNoWordNamingItsLine) {
  EXPECT_EQ(error_of("0\n7\nxyz\n"),
            "codes.txt:3: not a word: 'xyz' (0s and 1s, a decimal number, 0x "
            "or 0b)");
  EXPECT_EQ(error_of("5\n-3\n"),
            "codes.txt:2: not a word: '-3' (0s and 1s, a decimal number, 0x "
            "or 0b)");
  EXPECT_EQ(error_of("12 13\n"),
            "codes.txt:1: one word per line, found "
            "'12 13'");
  EXPECT_EQ(error_of("0011\n# x\n001\n"),
            "codes.txt:3: '001' has 3 binary digits, the words before it 4 "
            "(a size pads them with leading zeros)");
  EXPECT_EQ(error_of("1\n300\n", 8),
            "codes.txt:2: '300' does not fit in 8 bits");
  EXPECT_EQ(error_of("18446744073709551616\n"),
            "codes.txt:1: '18446744073709551616' does not fit in 64 bits");
  EXPECT_EQ(error_of(std::string(65, '0') + "\n"),
            "codes.txt:1: words of more than 64 bits are not supported");
  EXPECT_EQ(error_of("\n# nothing\n"), "codes.txt: no words");
}

// Long words that vary in few bits, many of them repeating: their pairs
// are those of the short words on the varying bits, counted at every
// distance and found as the plain scan finds them; a large list of them is
// counted whole, as short words are, not only its near pairs.
TEST(CodeChecks, LongWordsVaryingInFewBitsCountAsShortOnes) {
  std::mt19937_64 random(7);
  const auto list_of = [&](std::size_t count) {
    WordList list;
    list.size = 40;
    for (std::size_t i = 0; i < count; ++i) {
      list.add((random() & 0x3ff0f) | uint64_t{0xab} << 30,
               static_cast<int64_t>(i) + 1);
    }
    return list;
  };
  const WordList small = list_of(3000);
  const CodeCheck check = check_code(small, 3, best_engine());
  const PairStats plain = plain_pair_scan(small.words, 3, 20);
  EXPECT_EQ(check.pairs.histogram, plain.histogram);
  EXPECT_EQ(check.pairs.counted_below, most_word_bits + 1);
  ASSERT_TRUE(check.pairs.closest);
  EXPECT_TRUE(*check.pairs.closest == *plain.closest);
  EXPECT_EQ(check.pairs.close.size(), plain.close.size());
  for (std::size_t i = 0; i < plain.close.size(); ++i) {
    EXPECT_TRUE(check.pairs.close[i] == plain.close[i]) << i;
  }
  const WordList large = list_of(400000);
  const CodeCheck whole = check_code(large, 3, best_engine());
  EXPECT_EQ(whole.pairs.counted_below, most_word_bits + 1);
  uint64_t pairs = 0;
  for (uint64_t at_distance : whole.pairs.histogram) pairs += at_distance;
  EXPECT_EQ(pairs, uint64_t{400000} * 399999 / 2);
  EXPECT_EQ(whole.pairs.histogram[15], 0u);  // 14 bits vary
}

TEST(CodeChecks, TellLinearCodesFromTheRest) {
  const Engine engine = best_engine();
  const auto dimension = [&](const std::string& text) {
    const WordList list = read_text(text);
    return check_code(list, std::nullopt, engine).dimension;
  };
  EXPECT_EQ(dimension("00000\n00111\n11001\n11110\n"), 2);
  EXPECT_EQ(dimension("0\n"), 0);
  EXPECT_EQ(dimension("00111\n11001\n11110\n"), std::nullopt);  // no 0
  EXPECT_EQ(dimension("000\n011\n101\n"), std::nullopt);  // 011^101 missing
  EXPECT_EQ(dimension("00\n11\n11\n"), std::nullopt);     // repeats
}

TEST(KnownCodes, EveryRowIsABoundAndTheIdentitiesHold) {
  const KnownCodes known = KnownCodes::built_in();
  for (int32_t n = 0; n <= longest_known_length; ++n) {
    for (int32_t d = -1; d <= n + 2; ++d) {
      const std::optional<KnownSize> size = known.size_of(n, d);
      ASSERT_TRUE(size) << n << " " << d;
      EXPECT_LE(1, size->lower) << n << " " << d;
      EXPECT_LE(size->lower, size->upper) << n << " " << d;
      int64_t identity = 0;  // where a formula gives A(n,d)
      if (d <= 1) identity = int64_t{1} << n;
      if (d == 2 && n > 0) identity = int64_t{1} << (n - 1);
      if (d > n) identity = 1;
      if (identity != 0) {
        EXPECT_EQ(size->lower, identity) << n << " " << d;
        EXPECT_EQ(size->upper, identity) << n << " " << d;
      }
    }
  }
  EXPECT_EQ(known.size_of(8, 3)->upper, 20);
  EXPECT_EQ(known.size_of(16, 9)->upper, 6);
  EXPECT_FALSE(known.size_of(29, 3));
}

// The bounds hold together as bounds on A(n,d) must: one more bit at most
// doubles a code (split it by the first bit), A(n, 2k - 1) = A(n + 1, 2k)
// (a parity bit added or deleted), and A grows with n and falls with d.
TEST(KnownCodes, TheBoundsAreConsistent) {
  const KnownCodes known = KnownCodes::built_in();
  for (int32_t n = 1; n < longest_known_length; ++n) {
    for (int32_t d = 1; d <= n + 1; ++d) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(d));
      const KnownSize here = *known.size_of(n, d);
      const KnownSize longer = *known.size_of(n + 1, d);
      EXPECT_LE(longer.upper, 2 * here.upper);
      EXPECT_LE(here.lower, longer.lower);
      EXPECT_LE(here.upper, longer.upper);
      const KnownSize farther = *known.size_of(n, d + 1);
      EXPECT_LE(farther.lower, here.lower);
      EXPECT_LE(farther.upper, here.upper);
      if (d % 2 == 1) {
        const KnownSize extended = *known.size_of(n + 1, d + 1);
        EXPECT_EQ(extended.lower, here.lower);
        EXPECT_EQ(extended.upper, here.upper);
      }
    }
  }
}

// The table built in is the one the project keeps, and the shared table of
// best known codes with its sources, row by row.
TEST(KnownCodes, AgreeWithTheTablesRowByRow) {
  const KnownCodes known = KnownCodes::built_in();
  for (const char* path : {KNOWN_CODES_DATA, SHARED_KNOWN_CODES}) {
    std::ifstream table(path);
    if (!table && std::string(path) == SHARED_KNOWN_CODES) {
      GTEST_SKIP() << "no shared table at " << path;
    }
    ASSERT_TRUE(table) << path;
    std::string header;
    std::getline(table, header);
    ASSERT_EQ(header, "n\td\tlower\tupper\tsource") << path;
    int rows = 0;
    int32_t n = 0;
    int32_t d = 0;
    int64_t lower = 0;
    int64_t upper = 0;
    for (std::string source; table >> n >> d >> lower >> upper >> source;) {
      const std::optional<KnownSize> size = known.size_of(n, d);
      ASSERT_TRUE(size) << path << ": " << n << " " << d;
      EXPECT_EQ(size->lower, lower) << path << ": " << n << " " << d;
      EXPECT_EQ(size->upper, upper) << path << ": " << n << " " << d;
      ++rows;
    }
    EXPECT_EQ(rows, 434) << path;
  }
}

// No greedy code can beat the best possible: over every size and distance
// the search answers, the count stays within the known upper value.
TEST(KnownCodes, NoGreedyCountExceedsTheUpperValue) {
  const KnownCodes known = KnownCodes::built_in();
  for (int32_t n = 0; n <= largest_codeword_size; ++n) {
    for (int32_t d = -1; d <= n + 1; ++d) {
      const BestCode best =
          sweep_all_seeds(SearchSpace({n, d}), best_engine()).best;
      EXPECT_LE(best.member_count, known.size_of(n, d)->upper) << n << " " << d;
    }
  }
}

}  // namespace
