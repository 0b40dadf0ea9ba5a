#include "library/queries/list_subsets.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <mutex>
#include <queue>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/independent_set.h"
#include "engine/word_bits.h"
#include "engine/worker_threads.h"
#include "library/queries/alphabet_codes.h"
#include "library/queries/rules.h"
#include "library/words/dna_rules.h"

namespace {

// A word by its letters' places (for bits, each bit, the highest first).
struct Word {
  int32_t number;   // as the engine numbers it (base q)
  uint64_t packed;  // k bits a letter
  uint64_t mirror;  // its reverse complement, packed; 0 without that rule
  // Its letters and its mirror's, where words are measured by edits.
  std::vector<uint8_t> letters = {};
  std::vector<uint8_t> mirror_letters = {};
};

// How far apart two words lie, by the metric: letters that differ (from
// their packed bits, k a letter: k = 1 for bits), or the fewest
// insertions, deletions and substitutions (from their letters).
class Measure {
 public:
  Measure(int32_t length, int32_t k, WordMetric metric)
      : k_(k),
        lows_(letter_low_bits(length, k)),
        edits_(metric == WordMetric::levenshtein) {}

  int32_t between(const Word& a, const Word& b) const {
    return edits_ ? edit_distance(a.letters, b.letters)
                  : letters_apart(a.packed, b.packed, k_, lows_);
  }
  // From a to b's reverse complement.
  int32_t to_mirror(const Word& a, const Word& b) const {
    return edits_ ? edit_distance(a.letters, b.mirror_letters)
                  : letters_apart(a.packed, b.mirror, k_, lows_);
  }

 private:
  int32_t k_;
  uint64_t lows_;
  bool edits_;
};

// The list read as the space of a subset: its kept words in order, with
// their names, and the start words.
struct ListSpace {
  std::string alphabet;  // "" for bits
  int32_t length = 0;
  int32_t symbols = 2;
  int32_t letter_bits = 1;
  bool mirrored = false;
  std::vector<Word> words;
  std::vector<std::string> names;  // beside words; empty where none
  std::vector<Word> starts;
  int64_t list_words = 0;
};

// A word as the answer writes it: in the alphabet, or its number.
std::string text_of(const ListSpace& space, int32_t number) {
  return space.alphabet.empty()
             ? std::to_string(number)
             : alphabet_word(number, space.alphabet, space.length);
}

// Builds words from their digits, as the engine numbers and mirrors them.
class WordMaker {
 public:
  WordMaker(int32_t symbols, int32_t letter_bits, std::vector<int32_t> mirror,
            bool with_letters)
      : symbols_(symbols),
        bits_(letter_bits),
        mirror_(std::move(mirror)),
        with_letters_(with_letters) {}

  Word operator()(const std::vector<int32_t>& digits) const {
    Word word{0, 0, 0};
    for (const int32_t digit : digits) {
      word.number = word.number * symbols_ + digit;
      word.packed = word.packed << bits_ | static_cast<uint64_t>(digit);
    }
    if (!mirror_.empty()) {
      for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        word.mirror =
            word.mirror << bits_ |
            static_cast<uint64_t>(mirror_[static_cast<std::size_t>(*digit)]);
        if (with_letters_) {
          word.mirror_letters.push_back(
              static_cast<uint8_t>(mirror_[static_cast<std::size_t>(*digit)]));
        }
      }
    }
    if (with_letters_) word.letters.assign(digits.begin(), digits.end());
    return word;
  }

  std::vector<int32_t> digits_of(int32_t number, int32_t length) const {
    std::vector<int32_t> digits(static_cast<std::size_t>(length));
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      *digit = number % symbols_;
      number /= symbols_;
    }
    return digits;
  }

 private:
  int32_t symbols_;
  int32_t bits_;
  std::vector<int32_t> mirror_;
  bool with_letters_;
};

// Each word's digits, for bits the highest bit first.
std::vector<std::vector<int32_t>> digits_of(const ReadList& list) {
  std::vector<std::vector<int32_t>> all;
  if (const auto* bits = std::get_if<WordList>(&list)) {
    for (const uint64_t word : bits->words) {
      std::vector<int32_t> digits;
      for (int32_t i = bits->size - 1; i >= 0; --i) {
        digits.push_back(static_cast<int32_t>(word >> i & 1));
      }
      all.push_back(std::move(digits));
    }
    return all;
  }
  for (const auto& word : std::get<AlphabetList>(list).words) {
    all.emplace_back(word.begin(), word.end());
  }
  return all;
}

ListSpace list_space(const ReadList& list, const SubsetQuery& query) {
  ListSpace space;
  const auto* letters = std::get_if<AlphabetList>(&list);
  const std::vector<std::string>& names =
      letters != nullptr ? letters->names : std::get<WordList>(list).names;
  space.length =
      letters != nullptr ? letters->length : std::get<WordList>(list).size;
  space.symbols =
      letters != nullptr ? static_cast<int32_t>(letters->alphabet.size()) : 2;
  space.letter_bits = letter_bits(space.symbols);
  if (letters != nullptr) space.alphabet = letters->alphabet;
  const DnaRules& dna = query.limits.dna;
  // (The engine numbers 2^24 words of one length at most.)
  const int32_t longest =
      longest_alphabet_size(space.symbols, largest_search_size);
  if (space.length > longest) {
    throw QueryError(
        "a subset of a list takes words of at most " + std::to_string(longest) +
        (letters != nullptr ? " letters over " + letters->alphabet : " bits") +
        ": these have " + std::to_string(space.length));
  }
  AlphabetLimits rules;
  if (letters != nullptr) {
    check_dna_rules(letters->alphabet, dna, space.length);
    check_gc_window_holds(dna, space.length);
    rules = dna_limits(letters->alphabet, dna, space.length);
  } else if (dna.any()) {
    throw QueryError("DNA's rules go with the alphabet ACGT, not with bits");
  }
  space.mirrored = !rules.mirror_symbols.empty();
  if (query.metric == WordMetric::levenshtein && letters == nullptr) {
    throw QueryError(
        "insertions and deletions are counted over an alphabet, not bits");
  }
  const WordMaker make(space.symbols, space.letter_bits, rules.mirror_symbols,
                       query.metric == WordMetric::levenshtein);
  const Measure measure(space.length, space.letter_bits, query.metric);
  const auto fits = [&](const std::vector<int32_t>& digits, const Word& word) {
    return (!rules.allows || rules.allows(digits)) &&
           !std::binary_search(query.limits.excluded.begin(),
                               query.limits.excluded.end(), word.number) &&
           (!space.mirrored || measure.to_mirror(word, word) >= query.distance);
  };
  const int32_t all = alphabet_word_count(space.symbols, space.length);
  std::vector<bool> seen(static_cast<std::size_t>(all), false);
  for (const int32_t start : query.limits.start_words) {
    if (start < 0 || start >= all) {
      throw QueryError("start word " + std::to_string(start) +
                       " is not a word of the list's length");
    }
    const std::vector<int32_t> digits = make.digits_of(start, space.length);
    const Word word = make(digits);
    if (!fits(digits, word)) {
      throw SearchError(SearchError::Kind::start_words,
                        "start word " + text_of(space, start) +
                            " is outside the space (the rules or "
                            "--exclude leave it out)");
    }
    space.starts.push_back(word);
    seen[static_cast<std::size_t>(start)] = true;
  }
  const std::vector<std::vector<int32_t>> words = digits_of(list);
  space.list_words = static_cast<int64_t>(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Word word = make(words[i]);
    const auto at = static_cast<std::size_t>(word.number);
    if (seen[at] || !fits(words[i], word)) continue;
    seen[at] = true;
    space.words.push_back(word);
    if (!names.empty()) space.names.push_back(names[i]);
  }
  return space;
}

// Which words lie too close: of the space's words, each pair and each
// word near a start word (blocked), and of the start words, a pair.
struct Conflicts {
  std::vector<int64_t> first;  // word i's neighbours: to[first[i], first[i+1])
  std::vector<int32_t> to;
  std::vector<bool> blocked;
};

bool too_close(const Measure& measure, const Word& a, const Word& b,
               int32_t distance, bool mirrored) {
  return measure.between(a, b) < distance ||
         (mirrored && measure.to_mirror(a, b) < distance);
}

Conflicts conflicts_of(const ListSpace& space, int32_t distance,
                       WordMetric metric, const Engine& engine,
                       StoppingProgress& told) {
  const Measure measure(space.length, space.letter_bits, metric);
  const std::size_t n = space.words.size();
  for (std::size_t a = 0; a < space.starts.size(); ++a) {
    for (std::size_t b = a + 1; b < space.starts.size(); ++b) {
      if (too_close(measure, space.starts[a], space.starts[b], distance,
                    space.mirrored)) {
        throw SearchError(
            SearchError::Kind::start_words,
            "start words " + text_of(space, space.starts[a].number) + " and " +
                text_of(space, space.starts[b].number) + " lie nearer than " +
                std::to_string(distance) +
                (space.mirrored ? ", or one to the other's reverse complement"
                                : ""));
      }
    }
  }
  Conflicts found;
  found.blocked.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    for (const Word& start : space.starts) {
      if (too_close(measure, space.words[i], start, distance, space.mirrored)) {
        found.blocked[i] = true;
      }
    }
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::mutex gather;
  std::atomic<std::size_t> next_row{0};
  std::atomic<uint64_t> done{0};
  const double all = static_cast<double>(n) * static_cast<double>(n) / 2;
  const std::size_t rows_per_share = std::clamp<std::size_t>(
      (std::size_t{1} << 22) / std::max<std::size_t>(n, 1), 1, 256);
  if (distance > 0) {
    run_on_threads(
        static_cast<std::size_t>(std::max(engine.workers, 1)),
        [&](std::size_t worker) {
          std::vector<std::pair<int32_t, int32_t>> mine;
          while (!told.stopped()) {
            const std::size_t first = next_row.fetch_add(rows_per_share);
            if (first >= n) break;
            const std::size_t last = std::min(first + rows_per_share, n);
            for (std::size_t i = first; i < last; ++i) {
              for (std::size_t j = i + 1; j < n; ++j) {
                if (too_close(measure, space.words[i], space.words[j], distance,
                              space.mirrored)) {
                  mine.emplace_back(static_cast<int32_t>(i),
                                    static_cast<int32_t>(j));
                }
              }
              done.fetch_add(n - i);
            }
            if (worker == 0) told.tell(0.5 * static_cast<double>(done) / all);
          }
          const std::lock_guard<std::mutex> lock(gather);
          pairs.insert(pairs.end(), mine.begin(), mine.end());
        });
    told.rethrow();
  }
  found.first.assign(n + 1, 0);
  for (const auto& [a, b] : pairs) {
    ++found.first[static_cast<std::size_t>(a) + 1];
    ++found.first[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t i = 0; i < n; ++i) found.first[i + 1] += found.first[i];
  found.to.resize(pairs.size() * 2);
  std::vector<int64_t> filled(found.first.begin(), found.first.end() - 1);
  // (In order within each word: the same graph however the rows were
  // shared.)
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [a, b] : pairs) {
    found.to[static_cast<std::size_t>(filled[static_cast<std::size_t>(a)]++)] =
        b;
    found.to[static_cast<std::size_t>(filled[static_cast<std::size_t>(b)]++)] =
        a;
  }
  return found;
}

// The greedy pass over the list: the seed, then every word not yet too
// close to a member, in order; each member handed to `take`.
class Pass {
 public:
  explicit Pass(const Conflicts& conflicts)
      : conflicts_(conflicts), words_((conflicts.blocked.size() + 63) / 64) {
    base_.assign(words_, 0);
    for (std::size_t i = 0; i < conflicts.blocked.size(); ++i) {
      if (conflicts.blocked[i]) base_[i / 64] |= uint64_t{1} << (i % 64);
    }
  }

  template <typename Take>
  void run(std::optional<int32_t> seed, Take take) const {
    std::vector<uint64_t> closed = base_;
    const std::size_t n = conflicts_.blocked.size();
    const auto close = [&](int32_t i) {
      take(i);
      const auto at = static_cast<std::size_t>(i);
      closed[at / 64] |= uint64_t{1} << (at % 64);
      for (int64_t e = conflicts_.first[at]; e < conflicts_.first[at + 1];
           ++e) {
        const auto near = static_cast<std::size_t>(
            conflicts_.to[static_cast<std::size_t>(e)]);
        closed[near / 64] |= uint64_t{1} << (near % 64);
      }
    };
    if (seed) close(*seed);
    for (std::size_t w = 0; w < words_; ++w) {
      while (true) {
        uint64_t open = ~closed[w];
        if (w == words_ - 1 && n % 64 != 0)
          open &= (uint64_t{1} << (n % 64)) - 1;
        if (open == 0) break;
        close(static_cast<int32_t>(w * 64) + std::countr_zero(open));
      }
    }
  }

 private:
  const Conflicts& conflicts_;
  std::size_t words_;
  std::vector<uint64_t> base_;
};

// A seed's code as it differs from the pass without a seed: a word joins
// where no earlier neighbour is a member (the seed always, its neighbours
// never), so only the seed and its neighbours decide again at first, and a
// word that decides otherwise makes its later neighbours decide again, in
// the list's order. Most seeds change a few words of a long list.
class SeedChanges {
 public:
  SeedChanges(const Conflicts& conflicts, const std::vector<bool>& plain)
      : conflicts_(conflicts),
        plain_(plain),
        now_(plain.size(), -1),
        queued_(plain.size(), false),
        near_seed_(plain.size(), false) {}

  // The members the seed's code has beyond the plain pass's (or fewer).
  int32_t gained(int32_t seed) {
    int32_t gain = 0;
    push(seed);
    for (const int32_t u : neighbours(seed)) {
      near_seed_[static_cast<std::size_t>(u)] = true;
      push(u);
    }
    while (!dirty_.empty()) {
      const int32_t w = dirty_.top();
      dirty_.pop();
      const auto at = static_cast<std::size_t>(w);
      bool joins = w == seed;
      if (!joins && !conflicts_.blocked[at] && !near_seed_[at]) {
        joins = std::none_of(neighbours(w).begin(), neighbours(w).end(),
                             [&](int32_t u) { return u < w && member(u); });
      }
      if (joins == member(w)) continue;
      now_[at] = joins ? 1 : 0;
      gain += joins ? 1 : -1;
      for (const int32_t u : neighbours(w)) {
        if (u > w) push(u);
      }
    }
    for (const int32_t w : touched_) {
      const auto at = static_cast<std::size_t>(w);
      now_[at] = -1;
      queued_[at] = false;
      near_seed_[at] = false;
    }
    touched_.clear();
    return gain;
  }

 private:
  std::span<const int32_t> neighbours(int32_t w) const {
    const auto at = static_cast<std::size_t>(w);
    return {conflicts_.to.data() + conflicts_.first[at],
            static_cast<std::size_t>(conflicts_.first[at + 1] -
                                     conflicts_.first[at])};
  }
  bool member(int32_t w) const {
    const int8_t now = now_[static_cast<std::size_t>(w)];
    return now >= 0 ? now == 1 : plain_[static_cast<std::size_t>(w)];
  }
  void push(int32_t w) {
    const auto at = static_cast<std::size_t>(w);
    if (queued_[at]) return;
    queued_[at] = true;
    touched_.push_back(w);
    dirty_.push(w);
  }

  const Conflicts& conflicts_;
  const std::vector<bool>& plain_;
  std::vector<int8_t> now_;  // -1: as in the plain pass
  std::vector<bool> queued_;
  std::vector<bool> near_seed_;
  std::vector<int32_t> touched_;
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> dirty_;
};

// Every seed's member count (the start words with it; 0 for a word that is
// no seed), from the pass without a seed and each seed's changes to it.
std::vector<int32_t> seed_counts(const Conflicts& conflicts, int32_t starts,
                                 const Engine& engine, StoppingProgress& told) {
  const std::size_t n = conflicts.blocked.size();
  std::vector<bool> plain(n, false);
  int32_t plain_count = 0;
  Pass(conflicts).run(std::nullopt, [&](int32_t i) {
    plain[static_cast<std::size_t>(i)] = true;
    ++plain_count;
  });
  std::vector<int32_t> counts(n, 0);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  constexpr std::size_t seeds_per_share = 1024;
  run_on_threads(static_cast<std::size_t>(std::max(engine.workers, 1)),
                 [&](std::size_t worker) {
                   SeedChanges changes(conflicts, plain);
                   while (!told.stopped()) {
                     const std::size_t first = next.fetch_add(seeds_per_share);
                     if (first >= n) break;
                     const std::size_t last =
                         std::min(first + seeds_per_share, n);
                     for (std::size_t s = first; s < last; ++s) {
                       if (conflicts.blocked[s]) continue;
                       counts[s] = starts + plain_count +
                                   changes.gained(static_cast<int32_t>(s));
                     }
                     done.fetch_add(last - first);
                     if (worker == 0) {
                       told.tell(0.5 + 0.5 * static_cast<double>(done.load()) /
                                           static_cast<double>(n));
                     }
                   }
                 });
  told.rethrow();
  return counts;
}

// The subset's words in the list's order.
std::vector<int32_t> grown_from(const Conflicts& conflicts,
                                std::optional<int32_t> seed) {
  std::vector<int32_t> members;
  Pass(conflicts).run(seed, [&](int32_t i) { members.push_back(i); });
  std::sort(members.begin(), members.end());
  return members;
}

// The largest subset an exact search of the effort finds, of the words no
// start word is near; whether it proved it the largest.
IndependentSet exact_subset(const Conflicts& conflicts,
                            const BestEffort& effort) {
  const std::size_t n = conflicts.blocked.size();
  std::vector<int32_t> local(n, -1);
  std::vector<int32_t> free;
  for (std::size_t i = 0; i < n; ++i) {
    if (!conflicts.blocked[i]) {
      local[i] = static_cast<int32_t>(free.size());
      free.push_back(static_cast<int32_t>(i));
    }
  }
  std::vector<std::vector<int32_t>> neighbours(free.size());
  for (std::size_t k = 0; k < free.size(); ++k) {
    const auto i = static_cast<std::size_t>(free[k]);
    for (int64_t e = conflicts.first[i]; e < conflicts.first[i + 1]; ++e) {
      const int32_t j = local[static_cast<std::size_t>(
          conflicts.to[static_cast<std::size_t>(e)])];
      if (j >= 0) neighbours[k].push_back(j);
    }
  }
  IndependentSet found = largest_independent_set(
      neighbours, static_cast<uint64_t>(effort.steps()));
  for (int32_t& v : found.vertices) v = free[static_cast<std::size_t>(v)];
  return found;
}

// The smallest distance between two of the words, none below two words;
// the search stops at `floor`, below which no two lie.
std::optional<int32_t> smallest_apart(const ListSpace& space,
                                      const std::vector<Word>& words,
                                      WordMetric metric, int32_t floor) {
  const Measure measure(space.length, space.letter_bits, metric);
  std::optional<int32_t> nearest;
  for (std::size_t a = 0; a < words.size(); ++a) {
    for (std::size_t b = a + 1; b < words.size(); ++b) {
      const int32_t d = measure.between(words[a], words[b]);
      if (!nearest || d < *nearest) nearest = d;
      if (*nearest <= floor) return nearest;
    }
  }
  return nearest;
}

}  // namespace

FoundCode find_subset(const ReadList& list, const SubsetQuery& query,
                      const Engine& engine, const QueryProgress& progress) {
  if (query.count) check_word_count(*query.count);
  const ListSpace space = list_space(list, query);
  const SweepProgress sweep_progress =
      progress ? progress({space.length, query.distance}) : SweepProgress{};
  StoppingProgress told(sweep_progress);
  const Conflicts conflicts =
      conflicts_of(space, query.distance, query.metric, engine, told);
  const auto starts = static_cast<int32_t>(space.starts.size());
  const std::vector<int32_t> counts =
      seed_counts(conflicts, starts, engine, told);
  // The seed: the first reaching the count, else the first of the most.
  std::optional<int32_t> seed;
  int32_t most = starts;
  for (std::size_t s = 0; s < counts.size(); ++s) {
    if (counts[s] > most) {
      most = counts[s];
      seed = static_cast<int32_t>(s);
    }
  }
  if (query.count) {
    for (std::size_t s = 0; s < counts.size(); ++s) {
      if (counts[s] >= *query.count) {
        seed = static_cast<int32_t>(s);
        break;
      }
    }
  }
  std::vector<int32_t> chosen = grown_from(conflicts, seed);
  std::optional<BuiltBy> built_by;
  std::optional<bool> proven;
  const auto word_text = [&](int32_t i) {
    return text_of(space, space.words[static_cast<std::size_t>(i)].number);
  };
  const std::string greedy =
      seed ? "seed " + word_text(*seed) : std::string("the start words alone");
  const bool greedy_holds_count =
      query.count &&
      starts + static_cast<int64_t>(chosen.size()) >= *query.count;
  if (query.best && !greedy_holds_count) {
    const IndependentSet exact = exact_subset(conflicts, *query.best);
    proven = exact.proven;
    const std::string cut_short = "an exact search (effort " +
                                  query.best->seconds_text() +
                                  " s) cut short: not proven the largest";
    if (exact.vertices.size() > chosen.size()) {
      chosen = exact.vertices;
      seed = std::nullopt;
      built_by = {BuildMethod::exact,
                  exact.proven ? "the largest subset of the list, proven by "
                                 "an exact search"
                               : "found by " + cut_short};
    } else {
      built_by = {BuildMethod::greedy,
                  "grown greedily from " + greedy +
                      (exact.proven ? ", the largest subset of the list, "
                                      "proven by an exact search"
                                    : "; " + cut_short)};
    }
  }
  const int64_t total = starts + static_cast<int64_t>(chosen.size());
  if (query.count && total < *query.count) {
    throw NoAnswer("the list holds no " + std::to_string(*query.count) +
                   " words at distance " + std::to_string(query.distance) +
                   (proven.value_or(false) ? "" : " by this search") +
                   " (the most: " + std::to_string(total) + ")");
  }
  const auto* letters = std::get_if<AlphabetList>(&list);
  FoundCode code{
      {space.length, query.distance, query.limits.excluded, std::nullopt, {}},
      query.count ? CodeOrigin::words : CodeOrigin::largest,
      seed ? std::optional<int32_t>(
                 space.words[static_cast<std::size_t>(*seed)].number)
           : std::nullopt,
      static_cast<int32_t>(total),
      {},
      std::nullopt};
  for (const Word& start : space.starts) {
    code.params.start_words.push_back(start.number);
  }
  code.words_asked = query.count;
  code.built_by = built_by;
  ListFacts facts{query.list, space.list_words,
                  static_cast<int64_t>(space.words.size()) + starts};
  std::vector<Word> shown = space.starts;
  // (Start words have no name of the list.)
  if (!space.names.empty()) code.names.assign(shown.size(), "");
  const std::size_t wanted = query.count && !query.spares
                                 ? static_cast<std::size_t>(*query.count)
                                 : SIZE_MAX;
  code.spares = query.count && query.spares;
  for (const int32_t i : chosen) {
    if (shown.size() >= wanted) break;
    shown.push_back(space.words[static_cast<std::size_t>(i)]);
    if (!space.names.empty()) {
      code.names.push_back(space.names[static_cast<std::size_t>(i)]);
    }
  }
  if (shown.size() > wanted) {
    shown.resize(wanted);
    if (!code.names.empty()) code.names.resize(wanted);
  }
  for (const Word& word : shown) code.members.push_back(word.number);
  code.actual_min_distance =
      smallest_apart(space, shown, query.metric, std::max(query.distance, 1));
  facts.proven = proven;
  code.from_list = std::move(facts);
  if (letters != nullptr) {
    code.over_alphabet = AlphabetFacts{letters->alphabet};
    code.over_alphabet->edits = query.metric == WordMetric::levenshtein;
    AlphabetSpaceSummary& summary = code.over_alphabet->space;
    summary.dna = query.limits.dna;
    if (summary.dna.gc) {
      summary.gc = gc_counts(*summary.dna.gc, space.length);
    }
    summary.excluded = static_cast<int32_t>(query.limits.excluded.size());
    summary.start_words = code.params.start_words;
    summary.space_words = static_cast<int32_t>(code.from_list->space_words);
    summary.all_words = static_cast<int32_t>(space.list_words);
  }
  return code;
}
