#include "library/best_code.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/local_search.h"
#include "engine/pair_scan.h"
#include "library/code_check.h"
#include "library/constructions.h"
#include "library/known_codes.h"
#include "library/word_list.h"

namespace {

// A code moved into a limited space: a translate (every word XOR one word t)
// keeps every distance, so the words of the translate that lie in the space
// form a code of the space. Where start words must be members, t is one
// that makes them all members.
struct Placed {
  std::vector<int32_t> words;  // ascending
  int32_t moved_by;
};

class Placer {
 public:
  explicit Placer(const SearchSpace& space) : space_(space) {
    if (!space.constrained()) return;
    in_space_.assign(std::size_t{1} << space.size(), 0);
    const std::vector<WordClass>& classes = space.classes();
    for (std::size_t word = 0; word < classes.size(); ++word) {
      in_space_[word] = classes[word] != WordClass::outside ? 1 : 0;
    }
    walsh_hadamard_transform(in_space_);
  }

  // The translate with the most words in the space (the smallest t among
  // equals); nothing where no translate holds every start word.
  std::optional<Placed> place(const std::vector<int32_t>& words) const {
    if (!space_.constrained()) return Placed{words, 0};
    const std::size_t space_words = std::size_t{1} << space_.size();
    // in_space(t): how many words of the code XOR t lie in the space, for
    // every t at once: the XOR correlation of the code with the space,
    // a product of transforms.
    std::vector<int64_t> counts(space_words, 0);
    for (int32_t word : words) counts[static_cast<std::size_t>(word)] = 1;
    std::vector<uint8_t> member(space_words, 0);
    for (int32_t word : words) member[static_cast<std::size_t>(word)] = 1;
    walsh_hadamard_transform(counts);
    for (std::size_t i = 0; i < space_words; ++i) counts[i] *= in_space_[i];
    walsh_hadamard_transform(counts);
    const std::vector<int32_t>& starts = space_.params().start_words;
    std::optional<uint32_t> best;
    const auto consider = [&](uint32_t t) {
      if (!best || counts[t] > counts[*best] ||
          (counts[t] == counts[*best] && t < *best)) {
        best = t;
      }
    };
    if (starts.empty()) {
      for (uint32_t t = 0; t < space_words; ++t) consider(t);
    } else {
      for (int32_t word : words) {
        const auto t = static_cast<uint32_t>(word ^ starts.front());
        if (std::all_of(starts.begin(), starts.end(), [&](int32_t start) {
              return member[static_cast<uint32_t>(start) ^ t] != 0;
            })) {
          consider(t);
        }
      }
    }
    if (!best) return std::nullopt;
    Placed placed{{}, static_cast<int32_t>(*best)};
    const std::vector<WordClass>& classes = space_.classes();
    for (int32_t word : words) {
      const auto moved = static_cast<uint32_t>(word) ^ *best;
      if (classes[moved] != WordClass::outside) {
        placed.words.push_back(static_cast<int32_t>(moved));
      }
    }
    std::sort(placed.words.begin(), placed.words.end());
    return placed;
  }

 private:
  const SearchSpace& space_;
  std::vector<int64_t> in_space_;  // transformed
};

// The largest construction that fits the space, moved into it.
std::optional<BestFound> best_construction(const SearchSpace& space) {
  std::optional<BestFound> best;
  if (space.size() == 0) return best;
  const Placer placer(space);
  for (const BuiltCode& code :
       Constructions::built_in().codes_for(space.size(), space.distance())) {
    // Largest first: none after this one can hold more.
    if (best && code.words.size() <= best->members.size()) break;
    const std::optional<Placed> placed = placer.place(code.words);
    if (!placed || (best && placed->words.size() <= best->members.size())) {
      continue;
    }
    std::string source = code.recipe();
    if (placed->moved_by != 0) {
      source +=
          ", moved by XOR with " +
          binary_text(static_cast<uint64_t>(placed->moved_by), space.size());
    }
    if (placed->words.size() < code.words.size()) {
      source += ", keeping its " + std::to_string(placed->words.size()) +
                " words in the space";
    }
    BestFound built;
    built.members = placed->words;
    built.built_by = {BuildMethod::construction, "built from " + source};
    built.source = std::move(source);
    best = std::move(built);
  }
  return best;
}

// The greedy code of seed (of the start words alone, without one).
BestFound greedy_found(std::vector<int32_t> members,
                       std::optional<int32_t> seed) {
  std::sort(members.begin(), members.end());
  BestFound found;
  found.members = std::move(members);
  found.seed = seed;
  if (seed) {
    const std::string seed_text = std::to_string(*seed);
    found.built_by = {BuildMethod::greedy,
                      "grown greedily from seed " + seed_text};
    found.source = "the greedy code of seed " + seed_text;
  } else {
    found.built_by = {BuildMethod::greedy,
                      "the start words alone (no seed fits)"};
    found.source = "the start words";
  }
  return found;
}

// The code grown from the space's smallest seed.
std::optional<BestFound> first_seed_code(const SearchSpace& space,
                                         const Engine& engine) {
  for (int32_t word = 0; word < space.word_count(); ++word) {
    if (!space.is_seed(word)) continue;
    return greedy_found(members_from(space, word, engine), word);
  }
  return std::nullopt;
}

BestFound greedy_code(const SearchSpace& space, const Engine& engine,
                      const SweepProgress& progress) {
  const BestCode best = largest_count(space, engine, progress);
  return greedy_found(members_from(space, best.seed, engine), best.seed);
}

// "2", "0.5": the effort as given.
std::string seconds_text(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// What the local search started from, as a noun.
// A code of the space, keeping its distance, its start words among its
// members: checked by the same check as any list of words.
void check_built(const SearchSpace& space, const BestFound& found,
                 const Engine& engine) {
  const auto broken = [&](const std::string& why) {
    throw BrokenCode("the code " + found.built_by.description +
                     " fails its check: " + why);
  };
  const std::vector<int32_t>& members = found.members;
  if (!std::is_sorted(members.begin(), members.end())) broken("not in order");
  const std::vector<WordClass>& classes = space.classes();
  for (int32_t member : members) {
    if (member < 0 || member >= space.word_count()) broken("a word too long");
    if (!classes.empty() &&
        classes[static_cast<std::size_t>(member)] == WordClass::outside) {
      broken("word " + std::to_string(member) + " is not in the space");
    }
  }
  for (int32_t start : space.params().start_words) {
    if (!std::binary_search(members.begin(), members.end(), start)) {
      broken("start word " + std::to_string(start) + " is missing");
    }
  }
  if (space.size() == 0) {
    if (members.size() > 1) broken("two words of 0 bits");
    return;
  }
  WordList list;
  list.size = space.size();
  for (std::size_t i = 0; i < members.size(); ++i) {
    list.add(static_cast<uint64_t>(members[i]), static_cast<int64_t>(i) + 1);
  }
  const CodeCheck check = check_code(list, space.distance(), engine);
  if (check.duplicate_words > 0) broken("words repeat");
  if (!keeps_required_distance(check)) {
    broken(std::to_string(check.too_close_count) + " pairs nearer than " +
           std::to_string(space.distance()));
  }
}

}  // namespace

BestFound build_best_code(const SearchSpace& space, const BestEffort& effort,
                          const Engine& engine, const SweepProgress& progress,
                          std::optional<int64_t> enough) {
  // No code of the space holds more than A(n,d), nor need more than enough.
  int64_t goal = std::numeric_limits<int64_t>::max();
  if (const auto known =
          KnownCodes::built_in().size_of(space.size(), space.distance())) {
    goal = known->upper;
  }
  if (enough) goal = std::min(goal, *enough);
  const auto reaches = [goal](const BestFound& found) {
    return static_cast<int64_t>(found.members.size()) >= goal;
  };
  // The greedy code wins ties: it is the one with a seed. Where a
  // construction reaches the goal, only the first seed's code (one pass)
  // can tie it, and it is then the sweep's answer: the smallest seed.
  std::optional<BestFound> best = best_construction(space);
  if (best && reaches(*best)) {
    if (auto first = first_seed_code(space, engine); first && reaches(*first)) {
      best = std::move(*first);
    }
  } else {
    BestFound greedy = greedy_code(space, engine, progress);
    if (!best || greedy.members.size() >= best->members.size()) {
      best = std::move(greedy);
    }
  }
  if (!reaches(*best) && effort.seconds > 0) {
    const LocalSearch search{
        static_cast<int64_t>(std::min(effort.seconds, most_effort_seconds) *
                             steps_per_effort_second),
        effort.seed, static_cast<int32_t>(std::min<int64_t>(goal, INT32_MAX))};
    std::vector<int32_t> found =
        search_locally(space, best->members, search, progress);
    if (found.size() > best->members.size()) {
      std::string description = "found by local search (seed " +
                                std::to_string(effort.seed) + ", effort " +
                                seconds_text(effort.seconds) + " s) from " +
                                best->source;
      BestFound searched;
      searched.members = std::move(found);
      searched.built_by = {BuildMethod::local_search, std::move(description)};
      searched.source = "the local search's code";
      best = std::move(searched);
    }
  }
  check_built(space, *best, engine);
  return std::move(*best);
}
