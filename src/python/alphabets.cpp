#include "python/alphabets.h"

#include <pybind11/stl.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "library/alphabet_check.h"
#include "library/alphabet_codes.h"
#include "library/rules.h"
#include "output/alphabet_check_report.h"
#include "output/code_writer.h"
#include "output/formats.h"
#include "python/conversions.h"

namespace {

struct WordCode {
  AlphabetCode found;
};

DnaRules rules_of(const std::optional<std::pair<int32_t, int32_t>>& gc,
                  std::optional<int32_t> max_run, bool reverse_complement) {
  DnaRules rules;
  if (gc) rules.gc = GcWindow{gc->first, gc->second, false};
  rules.max_run = max_run;
  rules.reverse_complement = reverse_complement;
  return rules;
}

// The strings of a list of words; ValueError naming the argument for one
// string (its letters are no words) or an item that is not a string.
std::vector<std::string> strings_of(const py::iterable& words,
                                    const char* argument) {
  if (py::isinstance<py::str>(words) || py::isinstance<py::bytes>(words)) {
    throw QueryError(std::string(argument) +
                     " must be a list of words, not one string: " +
                     py::repr(words).cast<std::string>());
  }
  std::vector<std::string> strings;
  for (const py::handle item : words) {
    if (!py::isinstance<py::str>(item)) {
      throw QueryError(std::string(argument) + " must hold strings: " +
                       py::repr(item).cast<std::string>());
    }
    strings.push_back(item.cast<std::string>());
  }
  return strings;
}

// Words as strings of the alphabet's letters, each `length` long.
std::vector<int32_t> words_of(const py::iterable& words,
                              const std::string& alphabet, int32_t length,
                              const char* argument) {
  std::vector<int32_t> numbers;
  for (const std::string& text : strings_of(words, argument)) {
    const auto word = alphabet_word_number(text, alphabet, length);
    if (!word) {
      std::string message = std::string(argument) + " needs words of " +
                            std::to_string(length) + " letters of " + alphabet +
                            ": '";
      message.append(text).append("'");
      throw QueryError(message);
    }
    numbers.push_back(*word);
  }
  return numbers;
}

py::object known_of(const AlphabetCode& code) {
  return known_or_none(code.known);
}

std::string written(const AlphabetCode& code, const std::string& format,
                    const std::string& name) {
  const OutputFormat* chosen = format_named(format, AnswerKind::code);
  if (chosen == nullptr || !format_holds_alphabet(*chosen->code)) {
    throw QueryError("format must be one of text, csv, json, fasta: '" +
                     format + "'");
  }
  if (const auto problem = identifier_problem(name)) {
    throw QueryError("name " + *problem + ": '" + name + "'");
  }
  std::ostringstream text;
  write_alphabet_code(code, *chosen->code, name, text);
  return text.str();
}

}  // namespace

void add_alphabet_functions(py::module_& m) {
  py::class_<WordCode>(m, "WordCode",
                       "A code of words over an alphabet, words as strings. "
                       "Made by alphabet_code() and alphabet_words().")
      .def_property_readonly(
          "members",
          [](const WordCode& c) {
            std::vector<std::string> words;
            for (const int32_t word : c.found.members) {
              words.push_back(
                  alphabet_word(word, c.found.alphabet, c.found.length));
            }
            return words;
          },
          "The members in the alphabet's order (list of str).")
      .def_property_readonly(
          "seed",
          [](const WordCode& c) -> py::object {
            if (!c.found.seed) return py::none();
            return py::str(
                alphabet_word(*c.found.seed, c.found.alphabet, c.found.length));
          },
          "The seed the code was grown from; None when no seed fits.")
      .def_property_readonly("alphabet",
                             [](const WordCode& c) { return c.found.alphabet; })
      .def_property_readonly("size",
                             [](const WordCode& c) { return c.found.length; })
      .def_property_readonly("distance",
                             [](const WordCode& c) { return c.found.distance; })
      .def_property_readonly(
          "actual_min_distance",
          [](const WordCode& c) { return c.found.actual_min_distance; })
      .def_property_readonly(
          "code_size", [](const WordCode& c) { return c.found.code_size; },
          "The member count of the whole code grown.")
      .def_property_readonly(
          "space_words",
          [](const WordCode& c) { return c.found.space.space_words; },
          "How many words the space holds under its rules.")
      .def_property_readonly(
          "best_known", [](const WordCode& c) { return known_of(c.found); },
          "A_q(n,d) for words of this length with no limit, as (lower, "
          "upper); None where no table holds it. Where this code of every "
          "word is larger than the table's lower value, lower is its size.")
      .def_property_readonly(
          "best_known_from_code",
          [](const WordCode& c) {
            return c.found.known && c.found.known->lower_from_code;
          },
          "Whether best_known's lower value is this code's size, larger "
          "than the published one.")
      .def("__len__", [](const WordCode& c) { return c.found.members.size(); })
      .def("__repr__",
           [](const WordCode& c) {
             return "WordCode(alphabet='" + c.found.alphabet +
                    "', size=" + std::to_string(c.found.length) +
                    ", distance=" + std::to_string(c.found.distance) +
                    ", members=" + std::to_string(c.found.members.size()) + ")";
           })
      .def(
          "write",
          [](const WordCode& c, const std::string& format,
             const std::string& name) {
            return written(c.found, format, name);
          },
          py::arg("format") = "text", py::arg("name") = "code",
          "The code as hamming-codes --alphabet ... --format FORMAT writes "
          "it: text, csv, json or fasta. Returns a str.");

  m.def(
      "alphabet_code",
      [](int32_t size, int32_t distance, const std::string& alphabet,
         const std::optional<std::string>& seed,
         const std::optional<std::pair<int32_t, int32_t>>& gc,
         std::optional<int32_t> max_run, bool reverse_complement,
         const std::optional<py::iterable>& exclude,
         const std::optional<py::iterable>& include, bool best, double effort,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        check_alphabet(alphabet);
        AlphabetCodeQuery query{alphabet, size, distance};
        if (best && seed) check_method(best, true);
        if (best) query.best = best_effort(effort, BestEffort{}.seed);
        query.dna = rules_of(gc, max_run, reverse_complement);
        alphabet_word_count(static_cast<int32_t>(alphabet.size()), size);
        if (seed) {
          query.seed = alphabet_word_number(*seed, alphabet, size);
          if (!query.seed) {
            throw QueryError("seed is not a word of " + std::to_string(size) +
                             " letters of " + alphabet + ": '" + *seed + "'");
          }
        }
        if (exclude)
          query.excluded = words_of(*exclude, alphabet, size, "exclude");
        if (include) {
          query.start_words = words_of(*include, alphabet, size, "include");
        }
        if (query.seed && !alphabet_space(query).is_seed(*query.seed)) {
          throw SearchError(SearchError::Kind::seed,
                            "seed " + *seed + " is no seed of this space");
        }
        return WordCode{without_gil([&](const QueryProgress& progress) {
          return find_alphabet_code(query, engine, progress);
        })};
      },
      py::arg("size"), py::arg("distance"), py::arg("alphabet"), py::kw_only(),
      py::arg("seed") = py::none(), py::arg("gc") = py::none(),
      py::arg("max_run") = py::none(), py::arg("reverse_complement") = false,
      py::arg("exclude") = py::none(), py::arg("include") = py::none(),
      py::arg("best") = false, py::arg("effort") = BestEffort{}.seconds,
      py::arg("isa") = py::none(), py::arg("threads") = py::none(),
      R"(The largest greedy code of SIZE-letter words over ALPHABET (2 to 16
symbols in their order, such as 'ACGT') at DISTANCE, from the smallest seed
reaching it; seed= a word gives that seed's code. For ACGT: gc=(low, high)
letters G or C, max_run= letters in a row at most, reverse_complement=True
keeps every member at the distance from every member's reverse complement.
exclude= and include= take words as strings. best=True adds a code from
parity checks (over a field of q symbols; moved through the first include=
word, its words outside the rules left out; not with reverse_complement),
and a local search of `effort` seconds (counted in steps) from the larger of it
and the greedy code. Returns a WordCode.)");

  m.def(
      "alphabet_words",
      [](int32_t k, int32_t distance, const std::string& alphabet,
         const std::optional<std::pair<int32_t, int32_t>>& gc,
         std::optional<int32_t> max_run, bool reverse_complement, bool best,
         double effort, const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        AlphabetWordsQuery query{alphabet, k, distance,
                                 rules_of(gc, max_run, reverse_complement)};
        if (best) query.best = best_effort(effort, BestEffort{}.seed);
        return WordCode{without_gil([&](const QueryProgress& progress) {
          return find_alphabet_words(query, engine, progress);
        })};
      },
      py::arg("k"), py::arg("distance"), py::arg("alphabet"), py::kw_only(),
      py::arg("gc") = py::none(), py::arg("max_run") = py::none(),
      py::arg("reverse_complement") = false, py::arg("best") = false,
      py::arg("effort") = BestEffort{}.seconds, py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(K words over ALPHABET at DISTANCE in the fewest letters this search
finds, the DNA rules and best=True as for alphabet_code(). Returns a WordCode; raises
ValueError when no length holds K words.)");

  m.def(
      "check_words",
      [](const py::iterable& words, const std::string& alphabet,
         const std::string& metric, std::optional<int32_t> distance,
         const std::optional<std::string>& format,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        check_alphabet(alphabet);
        WordMetric chosen = WordMetric::hamming;
        bool known = false;
        for (const auto& [name, value] : word_metrics()) {
          if (name == metric) {
            chosen = value;
            known = true;
          }
        }
        if (!known) {
          throw QueryError("metric must be hamming or levenshtein: '" + metric +
                           "'");
        }
        if (format && *format != "text" && *format != "json") {
          throw QueryError("format must be text or json: '" + *format + "'");
        }
        std::string lines;
        for (const std::string& word : strings_of(words, "words")) {
          if (word.find_first_of("\r\n") != std::string::npos) {
            throw QueryError("words must be one line each: '" + word + "'");
          }
          lines += word + "\n";
        }
        std::istringstream in(lines);
        const AlphabetList list = read_alphabet_list(in, "words", alphabet);
        const AlphabetCheck check =
            without_gil([&](const QueryProgress& watch) {
              return check_alphabet_list(list, chosen, distance, engine,
                                         watch({0, 0}));
            });
        std::ostringstream text;
        write_alphabet_check(
            check, format == "text" ? CheckFormat::text : CheckFormat::json,
            text);
        if (format == "text") return py::object(py::str(text.str()));
        return py::module_::import("json").attr("loads")(text.str());
      },
      py::arg("words"), py::arg("alphabet"), py::kw_only(),
      py::arg("metric") = "hamming", py::arg("distance") = py::none(),
      py::arg("format") = py::none(), py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(A list of words over ALPHABET checked as hamming-codes --check
--alphabet checks it: metric='hamming' or 'levenshtein' (insertions,
deletions and substitutions); distance= the distance it must keep. Returns
the JSON report as a dict (lines count from 1), or its text with
format='text'.)");
}
