#pragma once

// One check for every list: words of bits or words over an alphabet, read
// as asked and checked by the metric asked, the list kept beside its check.

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/engine.h"
#include "engine/pair_scan.h"
#include "library/checks/alphabet_check.h"
#include "library/checks/code_check.h"
#include "library/checks/word_list.h"

// Words of bits: of this many bits (else the fewest that hold the longest
// or largest), each read as a string of 0s and 1s, a number, or as it looks.
struct BitListWords {
  std::optional<int32_t> word_size;
  WordReading reading = WordReading::by_look;
};

// Words over an alphabet, compared by substitutions or by edits.
struct LetterListWords {
  std::string alphabet;
  WordMetric metric = WordMetric::hamming;
};

struct CheckQuery {
  std::variant<BitListWords, LetterListWords> words;
  std::optional<int32_t> required_distance;
  // The column of words of a sheet: a header's name or a number from 1
  // (else found by its name or content).
  std::optional<std::string> column = std::nullopt;
};

using ReadList = std::variant<WordList, AlphabetList>;

// The list a stream holds, read as the query asks; named `name` in the
// messages of its WordListError.
ReadList read_list(std::istream& in, std::string_view name,
                   const CheckQuery& query);

std::size_t words_in(const ReadList& list);

// A list and its check, which refers into the list: the two move together.
struct CheckedList {
  std::unique_ptr<const ReadList> list;
  std::variant<CodeCheck, AlphabetCheck> check;
};

// Checks the list, its pairs shared among the engine's workers; a long one
// tells `progress` the share of its pairs done.
CheckedList check_list(ReadList list, const CheckQuery& query,
                       const Engine& engine, const PairProgress& progress = {});

// False when a required distance is not kept.
bool keeps_required_distance(const CheckedList& checked);
