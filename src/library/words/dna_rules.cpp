#include "library/words/dna_rules.h"

#include <algorithm>
#include <vector>

#include "library/words/errors.h"

bool is_dna_alphabet(std::string_view alphabet) {
  std::string letters(alphabet);
  std::sort(letters.begin(), letters.end());
  return letters == "ACGT";
}

void check_dna_rules(std::string_view alphabet, const DnaRules& rules,
                     int32_t longest) {
  if (!rules.any()) return;
  if (!is_dna_alphabet(alphabet)) {
    throw RuleError(
        Field::dna_rule, "DNA rules",
        "need the alphabet of A, C, G and T, not " + std::string(alphabet));
  }
  if (rules.gc) {
    const GcWindow& gc = *rules.gc;
    const int32_t most = gc.percent ? 100 : longest;
    if (gc.low > gc.high) {
      const std::string unit = gc.percent ? "%" : "";
      throw RuleError(
          Field::gc, "GC window", "runs backwards",
          std::to_string(gc.low) + unit + "-" + std::to_string(gc.high) + unit);
    }
    if (gc.low < 0 || gc.high > most) {
      throw RuleError(Field::gc, "GC window",
                      gc.percent ? "must lie within 0 to 100%"
                                 : "must lie within 0 to " +
                                       std::to_string(longest) + " letters");
    }
  }
  if (rules.max_run && *rules.max_run < 1) {
    throw RuleError(Field::max_run, "longest run", "must be 1 or more",
                    std::to_string(*rules.max_run));
  }
}

void check_gc_window_holds(const DnaRules& rules, int32_t length) {
  if (!rules.gc) return;
  const GcCounts counts = gc_counts(*rules.gc, length);
  if (counts.low > counts.high) {
    throw RuleError(Field::gc, "GC window",
                    "rounds to " + std::to_string(counts.low) + " to " +
                        std::to_string(counts.high) + " of " +
                        std::to_string(length) + " letters, an empty window");
  }
}

GcCounts gc_counts(const GcWindow& window, int32_t length) {
  if (!window.percent) return {window.low, window.high};
  // Rounded inward: every count allowed is within the percentages.
  return {(window.low * length + 99) / 100, window.high * length / 100};
}

std::vector<int32_t> complement_symbols(std::string_view alphabet) {
  std::vector<int32_t> complements;
  for (const char letter : alphabet) {
    const char complement = "TGCA"[std::string_view("ACGT").find(letter)];
    complements.push_back(static_cast<int32_t>(alphabet.find(complement)));
  }
  return complements;
}

AlphabetLimits dna_limits(const std::string& alphabet, const DnaRules& rules,
                          int32_t length) {
  AlphabetLimits limits;
  if (!rules.any()) return limits;
  // Each symbol's letter, by its place in the alphabet.
  std::vector<char> letters(alphabet.begin(), alphabet.end());
  if (rules.reverse_complement)
    limits.mirror_symbols = complement_symbols(alphabet);
  if (rules.gc || rules.max_run) {
    std::vector<bool> strong(letters.size());  // G or C
    for (std::size_t i = 0; i < letters.size(); ++i) {
      strong[i] = letters[i] == 'G' || letters[i] == 'C';
    }
    const std::optional<GcCounts> gc =
        rules.gc ? std::optional(gc_counts(*rules.gc, length)) : std::nullopt;
    const int32_t max_run = rules.max_run.value_or(length + 1);
    limits.allows = [strong, gc, max_run](std::span<const int32_t> digits) {
      int32_t count = 0;
      int32_t run = 0;
      for (std::size_t i = 0; i < digits.size(); ++i) {
        if (strong[static_cast<std::size_t>(digits[i])]) ++count;
        run = (i > 0 && digits[i] == digits[i - 1]) ? run + 1 : 1;
        if (run > max_run) return false;
      }
      return !gc || (count >= gc->low && count <= gc->high);
    };
  }
  return limits;
}
