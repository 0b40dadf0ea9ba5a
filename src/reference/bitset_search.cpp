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
// codewords of that word within reach, from a small table of low-bit masks.
class Neighbourhood {
 public:
  Neighbourhood(int size, int radius) : own_left_(std::min(radius, low_bits)) {
    for (int left = 0; left <= low_bits; ++left) {
      for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
          if (std::popcount(static_cast<unsigned>(x ^ y)) <= left) {
            near_low_[left][x] |= uint64_t{1} << y;
          }
        }
      }
    }
    const int high_bits = std::max(size - low_bits, 0);
    for (uint32_t offset = 1; offset < (uint32_t{1} << high_bits); ++offset) {
      const int left = radius - std::popcount(offset);
      if (left >= 0) others_.push_back({offset, std::min(left, low_bits)});
    }
  }

  // The codewords of its own word within the radius of a codeword
  // (itself included), by its low bits.
  uint64_t own_word_near(uint32_t low) const {
    return near_low_[own_left_][low];
  }

  // Clears the codewords within the radius of `word` in every other word.
  // Those before the pass's position are never read again; clearing them
  // anyway costs less than a branch per word deciding which are.
  void clear_other_words(uint32_t word, uint64_t* candidates) const {
    const uint32_t index = word >> low_bits;
    const uint32_t low = word & 63;
    for (const Reach& reach : others_) {
      candidates[index ^ reach.offset] &= ~near_low_[reach.left][low];
    }
  }

 private:
  // A word offset (XORed with a codeword's word index) and the distance
  // left for the low bits there.
  struct Reach {
    uint32_t offset;
    int left;
  };
  int own_left_;
  // near_low_[left][x]: the low bits within `left` of x.
  std::array<std::array<uint64_t, 64>, low_bits + 1> near_low_{};
  std::vector<Reach> others_;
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
    candidates[seed >> low_bits] &= ~near.own_word_near(seed & 63);
    near.clear_other_words(seed, candidates.data());
    int64_t members = 1;
    for (std::size_t w = 0; w < words; ++w) {
      // The word in a register while its members are taken.
      for (uint64_t here = candidates[w]; here != 0; ++members) {
        const auto low = static_cast<uint32_t>(std::countr_zero(here));
        here &= ~near.own_word_near(low);
        near.clear_other_words(static_cast<uint32_t>(w << low_bits) | low,
                               candidates.data());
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
