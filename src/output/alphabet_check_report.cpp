#include "output/alphabet_check_report.h"

#include <string>

#include "library/checks/code_check.h"
#include "library/words/dna_rules.h"
#include "output/json_text.h"

namespace {

std::string plural(uint64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string word_at(const AlphabetList& list, std::size_t index) {
  return "line " + std::to_string(list.lines[index]) + " (" +
         list.text_of(index) + ")";
}

std::string pair_text(const AlphabetList& list, const ListPair& pair) {
  return word_at(list, pair.first) + " and " + word_at(list, pair.second);
}

// The list's word `index` reversed, each letter by its complement.
std::string reverse_complement_of(const AlphabetList& list, std::size_t index) {
  const std::vector<int32_t> complement = complement_symbols(list.alphabet);
  std::string image;
  for (auto symbol = list.words[index].rbegin();
       symbol != list.words[index].rend(); ++symbol) {
    image.push_back(
        list.alphabet[static_cast<std::size_t>(complement[*symbol])]);
  }
  return image;
}

std::string reverse_complement_text(const AlphabetList& list,
                                    std::size_t index) {
  return "the reverse complement of line " + std::to_string(list.lines[index]) +
         " (" + reverse_complement_of(list, index) + ")";
}

std::string json_pair(const AlphabetList& list, const ListPair& pair) {
  return "{\"lines\": [" + std::to_string(list.lines[pair.first]) + ", " +
         std::to_string(list.lines[pair.second]) + "], \"words\": [" +
         json_string(list.text_of(pair.first)) + ", " +
         json_string(list.text_of(pair.second)) +
         "], \"distance\": " + std::to_string(pair.distance) + "}";
}

std::string json_pair_or_null(const AlphabetList& list,
                              const std::optional<ListPair>& pair) {
  return pair ? json_pair(list, *pair) : "null";
}

void write_text(const AlphabetCheck& check, std::ostream& out) {
  const AlphabetList& list = *check.list;
  const bool edits = check.metric == WordMetric::levenshtein;
  const std::string error = edits ? "edit" : "letter error";
  out << plural(list.words.size(), "word") << " of "
      << plural(static_cast<uint64_t>(list.length), "letter") << " over "
      << list.alphabet << '\n';
  out << (edits ? "minimum edit distance: " : "minimum distance: ");
  if (check.closest) {
    const int32_t distance = check.closest->distance;
    out << distance << ", between " << pair_text(list, *check.closest) << '\n';
    out << "detects: "
        << plural(static_cast<uint64_t>(detected_errors(distance)), error)
        << (edits ? " (insertions, deletions or substitutions)" : "") << '\n';
    out << "corrects: "
        << plural(static_cast<uint64_t>(corrected_errors(distance)), error)
        << '\n';
  } else if (check.closest_beyond) {
    const int32_t beyond = *check.closest_beyond;
    out << "more than " << beyond << " (no pair within "
        << plural(static_cast<uint64_t>(beyond), error)
        << "; the nearest was not sought further)\n";
    out << "detects: at least "
        << plural(static_cast<uint64_t>(detected_errors(beyond + 1)), error)
        << " (insertions, deletions or substitutions)\n";
    out << "corrects: at least "
        << plural(static_cast<uint64_t>(corrected_errors(beyond + 1)), error)
        << '\n';
  } else {
    out << (list.words.empty() ? "none (no words)\n"
                               : "none (a single word)\n");
  }
  out << "duplicates: ";
  if (check.duplicate_words == 0) {
    out << "none\n";
  } else {
    out << plural(check.duplicate_words, "word")
        << " standing more than once\n";
  }
  if (!edits) {
    out << "distance distribution (distance: pairs): ";
    if (check.distance_counts.empty()) out << "none";
    bool first = true;
    for (const auto& [distance, count] : check.distance_counts) {
      out << (first ? "" : ", ") << distance << ": " << count;
      first = false;
    }
    out << '\n';
  }
  if (check.dna && !list.words.empty()) {
    const DnaListFacts& dna = *check.dna;
    out << "GC: " << dna.gc_fewest << " to "
        << plural(static_cast<uint64_t>(dna.gc_most), "letter")
        << " of a word\n";
    out << "longest run: " << dna.longest_run << ", first on "
        << word_at(list, dna.longest_run_word) << '\n';
    if (const auto& pair = dna.closest_reverse_complement) {
      out << "closest reverse complement: distance " << pair->distance << ", "
          << word_at(list, pair->first) << " and "
          << reverse_complement_text(list, pair->second) << '\n';
    } else if (const auto beyond = dna.reverse_complements_beyond) {
      out << "closest reverse complement: more than "
          << plural(static_cast<uint64_t>(*beyond), error)
          << " (the nearest was not sought further)\n";
    }
  }
  if (check.required_distance) {
    out << "required distance " << *check.required_distance << ": ";
    if (check.too_close_count == 0) {
      out << "kept\n";
      return;
    }
    out << plural(check.too_close_count, "pair") << " too close";
    if (check.too_close_count > check.too_close.size()) {
      out << " (the first " << check.too_close.size() << " listed)";
    }
    out << '\n';
    for (const ListPair& pair : check.too_close) {
      out << "  " << pair_text(list, pair) << ": distance " << pair.distance
          << '\n';
    }
  }
}

void write_json(const AlphabetCheck& check, std::ostream& out) {
  const AlphabetList& list = *check.list;
  out << "{\"words\": " << list.words.size() << ", \"size\": " << list.length
      << ", \"alphabet\": " << json_string(list.alphabet) << ", \"metric\": \""
      << (check.metric == WordMetric::hamming ? "hamming" : "levenshtein")
      << "\", \"minimum_distance\": ";
  if (check.closest) {
    out << check.closest->distance;
  } else {
    out << "null";
  }
  if (check.closest_beyond) {
    out << ", \"minimum_distance_above\": " << *check.closest_beyond;
  }
  out << ", \"closest_pair\": " << json_pair_or_null(list, check.closest);
  if (check.closest) {
    out << ", \"detects\": " << detected_errors(check.closest->distance)
        << ", \"corrects\": " << corrected_errors(check.closest->distance);
  }
  out << ", \"duplicate_words\": " << check.duplicate_words;
  if (check.metric == WordMetric::hamming) {
    out << ", \"distance_distribution\": {";
    bool first = true;
    for (const auto& [distance, count] : check.distance_counts) {
      out << (first ? "" : ", ") << '"' << distance << "\": " << count;
      first = false;
    }
    out << '}';
  }
  if (check.dna && !list.words.empty()) {
    const DnaListFacts& dna = *check.dna;
    out << ", \"gc_fewest\": " << dna.gc_fewest
        << ", \"gc_most\": " << dna.gc_most
        << ", \"longest_run\": " << dna.longest_run
        << ", \"closest_reverse_complement\": ";
    if (const auto& pair = dna.closest_reverse_complement) {
      // The second word's reverse complement is what lies at the distance.
      std::string pair_text = json_pair(list, *pair);
      pair_text.insert(
          pair_text.rfind(", \"distance\""),
          ", \"reverse_complement\": " +
              json_string(reverse_complement_of(list, pair->second)));
      out << pair_text;
    } else {
      out << "null";
    }
    if (dna.reverse_complements_beyond) {
      out << ", \"reverse_complement_distance_above\": "
          << *dna.reverse_complements_beyond;
    }
  }
  if (check.required_distance) {
    out << ", \"required_distance\": " << *check.required_distance
        << ", \"too_close_count\": " << check.too_close_count
        << ", \"too_close\": [";
    for (std::size_t i = 0; i < check.too_close.size(); ++i) {
      out << (i > 0 ? ", " : "") << json_pair(list, check.too_close[i]);
    }
    out << ']';
  }
  out << "}\n";
}

}  // namespace

void write_alphabet_check(const AlphabetCheck& check, CheckFormat format,
                          std::ostream& out) {
  if (format == CheckFormat::json) return write_json(check, out);
  write_text(check, out);
}

bool keeps_required_distance(const AlphabetCheck& check) {
  return check.too_close_count == 0;
}
