// A plain greedy search to weigh the fast sweep against: one thread, one
// seed at a time, none of the engine's shortcuts, but bit-parallel as a
// careful programmer would write it. The candidates are a bitset of the
// space; a member clears its neighbourhood a 64-bit word at a time, from a
// table of the word offsets it reaches and the low-bit masks each needs.
// Shares no code with the engine, so its answers also check the engine's.
//
//   bitset-search SIZE [DISTANCE ...]   per distance (default 0 to SIZE + 1):
//                                       "d members seed", the largest code
//                                       and the smallest seed growing it
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int low_bits = 6;  // a word of the bitset holds 2^6 codewords
constexpr int largest_size = 24;

struct Answer {
  int64_t members = 0;
  int64_t seed = 0;
};

// The words of the bitset within `radius` of a codeword, and for each the
// codewords of that word within reach. A word offset (XORed with the
// codeword's word index) leads to a later word exactly when its highest bit
// is clear in that index: the pass never reads an earlier word again, so
// offsets are kept by their highest bit and only the later ones are applied.
class Neighbourhood {
 public:
  Neighbourhood(int size, int radius)
      : high_bits_(std::max(size - low_bits, 0)), by_top_bit_(high_bits_ + 1) {
    std::array<std::array<uint64_t, 64>, low_bits + 1> near_low{};
    for (int left = 0; left <= low_bits; ++left) {
      for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
          if (std::popcount(static_cast<unsigned>(x ^ y)) <= left) {
            near_low[left][x] |= uint64_t{1} << y;
          }
        }
      }
    }
    for (uint32_t offset = 0; offset < (uint32_t{1} << high_bits_); ++offset) {
      const int left = radius - std::popcount(offset);
      if (left < 0) continue;
      // Offset 0 (the codeword's own word) goes with top bit "none", last.
      const int top = offset == 0
                          ? high_bits_
                          : static_cast<int>(std::bit_width(offset)) - 1;
      by_top_bit_[top].push_back({offset, near_low[std::min(left, low_bits)]});
    }
  }

  // Clears every codeword within the radius of `word` (itself included) in
  // its own word and the words after it, or in every word for a seed, which
  // is a member before the pass starts.
  void clear_around(uint32_t word, uint64_t* candidates,
                    bool earlier_too = false) const {
    const uint32_t index = word >> low_bits;
    const uint32_t low = word & 63;
    for (int top = 0; top <= high_bits_; ++top) {
      const bool earlier = top < high_bits_ && ((index >> top) & 1) != 0;
      if (earlier && !earlier_too) continue;
      for (const Reach& reach : by_top_bit_[top]) {
        candidates[index ^ reach.offset] &= ~reach.masks[low];
      }
    }
  }

 private:
  struct Reach {
    uint32_t offset;
    std::array<uint64_t, 64> masks;  // by the codeword's low bits
  };
  int high_bits_;
  std::vector<std::vector<Reach>> by_top_bit_;
};

Answer search(int size, int distance) {
  const uint32_t space = uint32_t{1} << size;
  const std::size_t words = std::max<std::size_t>(space >> low_bits, 1);
  const uint64_t full_word =
      size >= low_bits ? ~uint64_t{0} : (uint64_t{1} << space) - 1;
  const Neighbourhood near(size, std::max(distance - 1, 0));
  std::vector<uint64_t> candidates(words);
  Answer best;
  for (uint32_t seed = 0; seed < space; ++seed) {
    std::fill(candidates.begin(), candidates.end(), full_word);
    near.clear_around(seed, candidates.data(), true);
    int64_t members = 1;
    for (std::size_t w = 0; w < words; ++w) {
      while (candidates[w] != 0) {
        const auto word = static_cast<uint32_t>(
            (w << low_bits) |
            static_cast<unsigned>(std::countr_zero(candidates[w])));
        near.clear_around(word, candidates.data());
        ++members;
      }
    }
    if (members > best.members) best = {members, seed};
  }
  return best;
}

bool parse(std::string_view text, int low, int high, int& value) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() &&
         value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc < 2 || !parse(argv[1], 1, largest_size, size)) {
    (void)std::fprintf(
        stderr, "usage: bitset-search SIZE [DISTANCE ...] (SIZE 1 to %d)\n",
        largest_size);
    return 2;
  }
  std::vector<int> distances;
  for (int i = 2; i < argc; ++i) {
    int distance = 0;
    if (!parse(argv[i], 0, size + 1, distance)) {
      (void)std::fprintf(stderr,
                         "bitset-search: distance must be 0 to %d: %s\n",
                         size + 1, argv[i]);
      return 2;
    }
    distances.push_back(distance);
  }
  if (distances.empty()) {
    for (int d = 0; d <= size + 1; ++d) distances.push_back(d);
  }
  for (int distance : distances) {
    const Answer best = search(size, distance);
    std::printf("%d %lld %lld\n", distance,
                static_cast<long long>(best.members),
                static_cast<long long>(best.seed));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
