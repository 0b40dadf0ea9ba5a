/*
 * Sends a list down the bit path or the alphabet path: the query's alternative picks the reader,
 * then the kind of list held picks the check.
 */
#include "library/checks/list_check.h"

#include <utility>

ReadList read_list(std::istream& in, std::string_view name,
                   const CheckQuery& query) {
  if (const auto* letters = std::get_if<LetterListWords>(&query.words)) {
    return read_alphabet_list(in, name, letters->alphabet, query.column);
  }
  const auto& bits = std::get<BitListWords>(query.words);
  return read_word_list(in, name, bits.word_size, bits.reading, query.column);
}

std::size_t words_in(const ReadList& list) {
  return std::visit([](const auto& read) { return read.words.size(); }, list);
}

CheckedList check_list(ReadList list, const CheckQuery& query,
                       const Engine& engine, const PairProgress& progress) {
  // The list goes to the heap before it is checked, as a CodeCheck points to its WordList and that
  // address must survive moves of the result.
  CheckedList checked{std::make_unique<const ReadList>(std::move(list)),
                      CodeCheck{}};
  if (const auto* bits = std::get_if<WordList>(checked.list.get())) {
    checked.check =
        check_code(*bits, query.required_distance, engine, progress);
    return checked;
  }
  const auto* letters = std::get_if<LetterListWords>(&query.words);
  // An alphabet list beside a query for bits has no metric to take, so substitutions count.
  const WordMetric metric = letters ? letters->metric : WordMetric::hamming;
  checked.check =
      check_alphabet_list(std::get<AlphabetList>(*checked.list), metric,
                          query.required_distance, engine, progress);
  return checked;
}

bool keeps_required_distance(const CheckedList& checked) {
  // Overloads for the held check's type answer here, so this does not recurse.
  return std::visit(
      [](const auto& check) { return keeps_required_distance(check); },
      checked.check);
}
